// frmMain: the environment's MDI frame. It owns the menus, the toolbar, the status bar and
// the docking areas, and routes every command: to a global object, or by name to the
// active document window.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "shell/MRUList.h"
#include "shell/MenuImages.h"
#include "shell/MenuModel.h"
#include "shell/WindowMenu.h"

class frmMain {
public:
    frmMain();
    ~frmMain();
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    // Creates the window (hidden) and runs its load handler.
    bool Load(HINSTANCE instance);
    HWND Handle() const { return window_; }
    HWND ClientWindow() const { return client_; }
    HACCEL Accelerators() const { return accelerators_; }
    MenuModel& Menus() { return menus_; }
    MenuModel& Popups() { return popups_; }
    clsMRUList& RecentFiles() { return mru_; }
    MenuImages& Images() { return images_; }
    mdlWindowMenu& WindowList() { return windowMenu_; }

    // Commands by menu item name (index for item arrays).
    void RunCommand(const std::wstring& name, int index = -1);
    void ExecMenu__(const std::wstring& command);
    void SetActiveForm(HWND window);
    HWND GetActiveForm();
    HWND FindFirstForm(const std::wstring& tag);
    void AddMRUFile(const std::wstring& path) { mru_.Add(path); }
    // Applies the enabling rules of a top-level menu ("mnuFile", "mnuEdit", ...).
    void ApplyMenuRules(const std::wstring& topMenu);
    void SetStatusText(const std::wstring& text, HICON picture = nullptr);
    std::wstring StatusText() const;
    void SavePlacement();
    // Called by the program's shutdown; set by Main.
    std::function<void()> onUnload;
    // Whether a project is open (the project component answers once it exists).
    std::function<bool()> isProjectOpen = [] { return false; };
    // Shows the tip window (Help > Tips).
    std::function<void()> showTips;
    // File > Open and Window > Close all (the document manager).
    std::function<void()> openFile;
    std::function<void()> closeAllDocuments;
    std::function<void()> saveAll;

    // Commands whose subsystems are not part of the program yet: routed, but disabled.
    static bool IsWaiting(const std::wstring& name);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    void OnCreate();
    void Layout();
    void RestorePlacement();
    void OnFirstActivation();
    void OnClose();
    void SaveAs();
    void HelpWeb();
    void HelpWhatsNew();
    void ToggleBar(HWND bar, const wchar_t* item);
    void RebuildMenuBar();

    HINSTANCE instance_ = nullptr;
    HWND window_ = nullptr;
    HWND client_ = nullptr;
    HWND toolbar_ = nullptr;
    HWND status_ = nullptr;
    std::array<HWND, 4> docking_{};
    HACCEL accelerators_ = nullptr;
    MenuModel menus_;
    MenuModel popups_;
    MenuImages images_;
    MainWindowSource windowSource_{nullptr};
    mdlWindowMenu windowMenu_{menus_, windowSource_};
    clsMRUList mru_;
    bool dockingArranged_ = false;
    bool settingActive_ = false;
    bool closing_ = false;
};

// The product's web address (string resource 1001 of the program).
std::wstring ProductWebAddress();
