// frmMain: the environment's MDI frame. It owns the menus, the toolbar, the status bar and
// the docking areas, and routes every command: to a global object, or by name to the
// active document window.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <memory>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/CommandTable.h"
#include "shell/MRUList.h"
#include "shell/MenuImages.h"
#include "base/MenuModel.h"
#include "base/WindowMenu.h"
#include "base/AddInToolbar.h"
#include "base/MainWindowServices.h"
#include "quil/QuilOwners.h"
#include "base/EnvironmentWindow.h"

class frmMain final : public EnvironmentWindow<frmMain>, public MainWindowServices, public AddInToolbar {
public:
    frmMain();
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Creates the window (hidden) and runs its load handler.
    bool Load(HINSTANCE instance);
    static constexpr wchar_t kModuleName[] = L"frmMain";
    // MainWindowServices
    HWND MainHandle() const override { return hwnd_; }
    HWND ClientWindow() const override { return client_; }
    HICON CreateMenuIcon(const std::wstring& key) override;
    void SetMainCaption(const std::wstring& caption) override;
    void AddRecentProject(const std::wstring& path) override { mru_.Add(path); }
    void RemoveRecentProject(const std::wstring& path) override { mru_.Remove(path); }
    HWND DockingArea(int index) const override;
    DockingPlace* Place(int index) const override;
    void Relayout() override;
    HACCEL Accelerators() const { return accelerators_; }
    // The main window's part of the message loop: MDI keys and the menu shortcuts, except
    // the keys the focused window edits with. True when the message was taken.
    bool TranslateShortcut(MSG& message);
    MenuModel& Menus() { return menus_; }
    MenuModel& Popups() { return popups_; }
    clsMRUList& RecentFiles() { return mru_; }
    MenuImages& Images() { return images_; }
    mdlWindowMenu& WindowList() { return windowMenu_; }

    // Commands by menu item name (index for item arrays); what each one runs is in the
    // command table, where the other parts of the program register theirs.
    void RunCommand(const std::wstring& name, int index = -1);
    CommandTable& Commands() { return commands_; }
    void ExecMenu__(const std::wstring& command);
    void SetActiveForm(HWND window) override;
    HWND GetActiveForm() override;
    HWND FindFirstForm(WindowTag tag);
    void AddMRUFile(const std::wstring& path) { mru_.Add(path); }
    // Applies the enabling rules of a top-level menu ("mnuFile", "mnuEdit", ...).
    void ApplyMenuRules(const std::wstring& topMenu);
    void SetStatusText(const std::wstring& text, HICON picture = nullptr) override;
    std::wstring StatusText() const;
    void SavePlacement();
    // The program's shutdown, set by Main; false keeps the program running.
    std::function<bool()> onUnload;
    // Whether a project is open (the project component answers once it exists).
    std::function<bool()> isProjectOpen = [] { return false; };

    // A top-level menu is opening (after the main window's own rules): the add-in host
    // enables its items.
    // Listeners by name (the add-in host, the project), each told in turn.
    void SetMenuOpeningHandler(const std::wstring& owner, std::function<void(const std::wstring& topMenu)> handler);
    // An add-in toolbar button (tag) was chosen.
    std::function<void(const std::wstring& tag)> onAddInButton;
    // The help text of an add-in menu item (menu type 2 or 3, item index), shown in the
    // status bar while the item is highlighted.
    std::function<std::wstring(short menuType, int index)> addInMenuHelp;

    // The toolbar's add-in buttons (after the separator "usrSep"), as tags in order.
    std::vector<std::wstring> AddInButtonTags() const;
    std::wstring AddInButtonTip(const std::wstring& tag) const;
    int AddInButtonImage(const std::wstring& tag) const;
    // Clicks the add-in button, as the user would.
    void ClickAddInButton(const std::wstring& tag);

    // AddInToolbar
    bool HasAddInButton(const std::wstring& tag) override;
    int FindPicture(IUnknown* identity) override;
    int AddPicture(IUnknown* identity, IPicture* picture) override;
    void AddButton(const std::wstring& tag, int image, const std::wstring& tip) override;
    bool RemoveButton(const std::wstring& tag, int* image) override;
    bool ImageInUse(int image) override;
    void RemovePicture(int image) override;


private:
    friend class QuilBoundWindow<frmMain>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    LRESULT DefaultMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
        return DefFrameProcW(window, client_, message, w, l);
    }
    void OnCreate();
    void Layout();
    void RestorePlacement();
    void OnFirstActivation();
    // Shows the docking areas that hold a shown window, hides the others.
    bool ArrangeDockingAreas();  // true when one was shown or hidden
    void OnClose();
    void SaveAs();
    void SaveActive();
    void RegisterOwnCommands();
    void HelpWeb();
    void HelpWhatsNew();
    void ToggleBar(HWND bar, const wchar_t* item);
    void RebuildMenuBar();

    HINSTANCE instance_ = nullptr;
    HWND client_ = nullptr;
    HWND toolbar_ = nullptr;
    HWND status_ = nullptr;
    std::array<std::unique_ptr<DockingPlace>, 4> docking_;
    RECT HiddenLandingZone(int index) const;
    HACCEL accelerators_ = nullptr;
    CommandTable commands_;
    std::map<std::wstring, std::function<void(const std::wstring&)>> menuOpening_;
    MenuModel menus_;
    MenuModel popups_;
    MenuImages images_;
    MainWindowSource windowSource_{nullptr};
    mdlWindowMenu windowMenu_{menus_, windowSource_};
    clsMRUList mru_;
    bool dockingArranged_ = false;
    bool settingActive_ = false;
    bool closing_ = false;
    bool showingMenuHelp_ = false;
    std::wstring statusBeforeMenuHelp_;
    void OnMenuSelect(UINT id, UINT flags, HMENU menu);

    struct AddInButton {
        std::wstring tag, tip;
        int image = -1;
        UINT command = 0;
    };
    std::vector<AddInButton> addInButtons_;
    // Add-in pictures in the image list by identity; the reference keeps the identity from
    // being reused by another object while the picture is listed.
    std::vector<std::pair<QuilComPtr<IUnknown>, int>> addInPictures_;
    UINT nextAddInCommand_ = 0;
};

// The product's web address (string resource 1001 of the program).
std::wstring ProductWebAddress();
