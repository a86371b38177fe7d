// frmProjectEx: the project explorer, a tool window along the main window's edge. It shows
// the project component's class and file trees, the toolbox panel (the designer fills
// it), the help files the add-ins list, and the properties window when that is a tab; and
// it turns clicks in the trees into navigation: opening files, going to classes and their
// members, presenting an event handler in its class's source.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "base/DocumentWindow.h"
#include "base/EnvironmentWindow.h"
#include "base/MainWindowServices.h"
#include "docking/DockingForm.h"
#include "docking/clsForm.h"
#include "project/ProjectTree.h"
#include "project/clsAddIns.h"

class clsDocuments;
class clsProject;
class MenuModel;

class frmProjectEx final : public EnvironmentWindow<frmProjectEx>, public DocumentWindow, public HelpListTarget {
public:
    static constexpr wchar_t kModuleName[] = L"frmProjectEx";

    frmProjectEx(MainWindowServices& main, clsProject& project, clsDocuments& documents, clsAddIns& addIns,
                 MenuModel& popups);
    ~frmProjectEx() override;

    // Creates the window (hidden) inside the docking area.
    bool Create(HWND dockingArea);
    // Takes its place, docking and visibility from the last run (and the check mark on
    // View > Project explorer follows, through onShown).
    void Init();
    void Show();
    // Closing only hides it.
    void Hide();
    bool IsShown() const { return keeper_.IsShown(); }
    clsForm& Keeper() { return keeper_; }
    DockingForm& Frame() { return frame_; }

    ProjectTree& Tree() { return tree_; }
    // The project changed (opened, closed, files added, parsed): the trees follow.
    void ProjectChanged();

    // Tabs: 1 Classes, 2 Files, 3 Toolbox, 4 Help, 5 Props (only with the setting).
    void SelectTab(int index);
    int SelectedTab() const;
    void SelectClassTab() { SelectTab(1); }
    void SelectHelpTab() { SelectTab(4); }
    void SelectPropTab();
    bool HelpIsSelected() const { return SelectedTab() == 4; }
    void DockablePropChanged();
    HWND ToolboxPanel() const { return toolbox_; }
    HWND PropertiesPanel() const { return properties_; }

    // Navigation, as a click on the tree does it (also for tests).
    void OnTreeMouseUp(bool rightButton);
    void OnTreeDoubleClick();
    void OnTreeEnter();
    // The place the last click chose: a path (empty for none), a line, a type (0 code file,
    // 1 form, 2 other file, -1 nothing).
    const std::wstring& RememberedPath() const { return rememberedPath_; }
    int RememberedLine() const { return rememberedLine_; }
    int RememberedType() const { return rememberedType_; }
    // The class pop-up's "go to" items (index 0 and 1): the tag is the path, "!!" and the
    // line; a hidden item has an empty tag.
    void GoToClassMenuPlace(int index);

    // Presents the member function of a declaration ("When_cmdOKClick(") in its class's
    // source.
    void ViewEvent(const std::wstring& className, const std::wstring& declaration);

    // The help files and their three commands.
    void AddHelpEntry(const std::wstring& text, int picture, const std::wstring& tag, bool select) override;
    void ClearHelpList() override;
    void PresentHelpContext();
    void PresentIndexSearch();
    void PresentSearch();
    // Whether the help list has a selected entry (the three commands act on it).
    bool HelpEntrySelected() const {
        bool hasEntry = false;
        SelectedHelpFile(&hasEntry);
        return hasEntry;
    }
    std::function<void(const std::wstring& file, int command)> presentHelp;  // 0 context, 1 index, 2 search

    // Opens a form document; false when it cannot be opened (the designer answers).
    std::function<bool(const std::wstring& path)> openForm;
    // The check mark of View > Project explorer follows the window.
    std::function<void(bool shown)> onShown;
    // The project's explorer pop-up and the class pop-up run commands through the main window.
    std::function<void(const std::wstring& name, int index)> runCommand;
    // Runs a pop-up menu at a screen point and answers the chosen item's identifier (0 for
    // none); tests choose for the user.
    std::function<UINT(HMENU menu, POINT at, HWND owner)> trackPopup = [](HMENU menu, POINT at, HWND owner) {
        return static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    };
    // The toolbox in the Toolbox panel: its clicks, and its layout when the panel changes size.
    std::function<bool(WPARAM command)> toolboxCommand;
    std::function<void()> toolboxLayout;

    // DocumentWindow: the explorer edits nothing.
    void ExecuteMenuCommand(const std::wstring&) override {}
    void UpdateEditMenu(MenuModel& menus) override;
    bool Save() override;

private:
    friend class QuilBoundWindow<frmProjectEx>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    LRESULT OnNotify(NMHDR* header);
    void Layout();
    void ShowPopup(const wchar_t* popupName);
    void ForgetSelection();
    const wchar_t* TabTip(int index) const;
    void RememberClassPlaces(ClassNodeKind kind);
    void RememberMemberPlaces(ClassNodeKind kind);
    void SetGoto(int index, const std::wstring& caption, const std::wstring& tag);
    std::wstring SelectedHelpFile(bool* hasEntry) const;
    void ResetLinkColours();

    MainWindowServices& main_;
    clsProject& project_;
    clsDocuments& documents_;
    clsAddIns& addIns_;
    MenuModel& popups_;
    ProjectTree tree_;
    HWND tabs_ = nullptr;
    DockingForm frame_;
    clsForm keeper_;
    HWND toolbox_ = nullptr;
    HWND help_ = nullptr;
    HWND helpList_ = nullptr;
    HWND helpLabel_ = nullptr;
    HWND links_[3] = {};
    HWND properties_ = nullptr;
    int hotLink_ = -1;
    std::wstring rememberedPath_;
    int rememberedLine_ = 0;
    int rememberedType_ = -1;
    bool propertiesTab_ = false;
};
