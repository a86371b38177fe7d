// frmObjectExplorer: the object viewer, a child window of the main window that shows what a
// COM type library offers: its dispatch interfaces, enumerations and classes on the left,
// the chosen one's members on the right, and a member's declaration, documentation and
// dispatch identifier below. Several libraries stay open at once (the library box chooses
// the one shown); the search box finds members by name across all of them; a library or a
// class can be turned into a C++ wrapper header by Typeforge.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"
#include "base/MainWindowServices.h"
#include "base/MenuModel.h"
#include "quil/QuilOwners.h"
#include "viewer/BrowseServer.h"
#include "viewer/MemberSearch.h"
#include "viewer/TypeLibraryText.h"
#include "viewer/ViewerLayout.h"
#include "viewer/WrapperGenerator.h"

class frmObjectExplorer final : public EnvironmentWindow<frmObjectExplorer> {
public:
    static constexpr wchar_t kModuleName[] = L"frmObjectExplorer";
    static constexpr wchar_t kSettingsSection[] = L"ObjExplorerSettings";
    static constexpr wchar_t kPlaceSection[] = L"PosSettings";

    frmObjectExplorer(MainWindowServices& main, MenuModel& popups);
    ~frmObjectExplorer();
    frmObjectExplorer(const frmObjectExplorer&) = delete;
    frmObjectExplorer& operator=(const frmObjectExplorer&) = delete;

    // Tools > Object viewer: the window is made when needed (its place and pane width read
    // back), shown and brought to the front.
    bool ShowViewer();
    bool IsShown() const { return hwnd_ && IsWindowVisible(hwnd_); }
    // The close box: the pane width and place are kept, every library and the browse
    // server let go, and the window goes away until it is asked for again.
    void CloseViewer();
    // At shutdown: the same.
    void Unload() { CloseViewer(); }

    // Opens and lists a library (an empty path asks for a file). With an identifier, the
    // class's registered library is tried first.
    void OpenTypeLib(const std::wstring& path, const std::wstring& identifier);
    // An entry of the viewer's pop-up menu was chosen (tag: its number in the menu table).
    void ClickOnMenu(int index, const std::wstring& caption, const std::wstring& tag);
    void PresentHelp();
    // The toolbar: "Open", "Toolbox", "Project", "Help", "Wrapper".
    void ClickToolButton(const std::wstring& key);
    // Builds the pop-up from the toolbox's ActiveX controls, or from the project's
    // components (event 166); false when there is nothing to offer.
    bool FillMenuWithControls();
    bool FillWithProjectClasses();

    // The open libraries; the one shown is listed on the left.
    size_t LibraryCount() const { return libraries_.size(); }
    int ShownLibrary() const { return shownLibrary_; }
    void ShowLibrary(int index);
    // Closes the shown library (its context menu's "Close library").
    void CloseShownLibrary();
    const std::vector<objviewer::InterfaceRow>& Rows() const { return rows_; }
    int ShownRow() const { return shownRow_; }

    // Choosing in the lists, as a click does.
    void ChooseInterface(int listIndex);
    void ChooseMember(int listIndex);
    // The search box's text changed; choosing a hit shows its interface and member.
    void Search(const std::wstring& text);
    const std::vector<objviewer::MemberHit>& Hits() const { return hits_; }
    void ChooseHit(int index);

    // "Generate C++ wrapper...": for one class ({...}), or the whole shown library.
    void GenerateWrapper(const std::wstring& classId);

    // The widgets, for the application and the tests.
    HWND Toolbar() const { return toolbar_; }
    HWND ProgressBar() const { return progress_; }
    HWND InterfaceList() const { return interfaces_; }
    HWND MemberList() const { return members_; }
    HWND HitList() const { return hitList_; }
    HWND TextBox() const { return text_; }
    HWND SearchBox() const { return search_; }
    HWND LibraryBox() const { return libraryBox_; }
    std::wstring Text() const;
    int LeftPane() const { return leftPane_; }  // twips
    // How often a member list was built (choosing the shown row again builds none).
    int MemberListBuilds() const { return memberListBuilds_; }
    // The x (client pixels) of the splitter, between the two lists.
    int SplitterX() const;

    // What the viewer asks of the rest of the environment.
    // The toolbox's ActiveX buttons' classes, in order.
    std::function<std::vector<std::wstring>()> toolboxClasses;
    // The catalogue's data for a class (ProgID or identifier).
    std::function<bool(const std::wstring& cls, std::wstring& name, std::wstring& serverPath, std::wstring& classId)>
        findDataAboutClass;
    // The builder's answer to event 166.
    std::function<QuilVariant()> projectComponents;
    std::function<void(const std::wstring& helpFile, long context)> presentTopic;
    // Makes the browse server; null when it cannot be made.
    std::function<std::unique_ptr<objviewer::BrowseServer>()> createBrowseServer = [] {
        return std::make_unique<objviewer::BrowseServer>();
    };
    // The pop-up's run: the command chosen, or 0.
    std::function<UINT(HMENU menu, POINT screen, HWND owner)> trackPopup = [](HMENU menu, POINT at, HWND owner) {
        return static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    };
    // Wrapper generation: the importer, the folder of the wrapper template, the open
    // project's folder (empty without a project), adding the header to the project, and
    // where the result is told.
    objviewer::WrapperGenerator generator;
    std::function<std::wstring()> templateFolder;
    std::function<std::wstring()> projectFolder = [] { return std::wstring(); };
    std::function<bool(const std::wstring& header)> addToProject;
    std::function<void(const std::wstring& line)> report;

private:
    friend class QuilBoundWindow<frmObjectExplorer>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    bool Create();
    void CreateToolbar();
    void CreateLists();
    void Layout();
    void ReadPlace();
    void SavePlace();
    LRESULT OnNotify(NMHDR* header);
    void OnCommand(WORD id, WORD code);
    // Pops the viewer's menu up below its button, filled from the menu table.
    void ShowPopupMenu(const std::wstring& menuTag);
    void OnSplitterMouse(UINT message, int x);
    void ShowContextMenu(POINT screen, int listIndex);

    // Libraries.
    struct MenuEntry {
        std::wstring caption, path, identifier;
    };
    void AddLibrary(std::unique_ptr<objviewer::OpenLibrary> library);
    void FillInterfaceList();
    void FillLibraryBox();
    void ReleaseAll();
    void DoOneDispatchInterface(const objviewer::TypeEntry& type);
    void FillMembers(const std::vector<objviewer::MemberEntry>& entries);
    void SetText(const std::wstring& text);
    objviewer::OpenLibrary* Shown() const;
    void ShowHits();

    MainWindowServices& main_;
    MenuModel& popups_;
    HWND toolbar_ = nullptr, progress_ = nullptr, interfaces_ = nullptr, members_ = nullptr, hitList_ = nullptr;
    HWND text_ = nullptr, search_ = nullptr, searchLabel_ = nullptr, libraryBox_ = nullptr, dragBar_ = nullptr;
    HIMAGELIST pictures_ = nullptr;
    QuilFont textFont_;

    std::unique_ptr<objviewer::BrowseServer> server_;
    std::vector<std::unique_ptr<objviewer::OpenLibrary>> libraries_;
    int shownLibrary_ = -1;
    std::vector<objviewer::InterfaceRow> rows_;
    int shownRow_ = -1;
    std::vector<objviewer::MemberEntry> memberEntries_;
    std::vector<MenuEntry> menuTable_;
    objviewer::MemberIndex index_;
    std::vector<objviewer::MemberHit> hits_;
    int memberListBuilds_ = 0;
    int leftPane_ = objviewer::kDefaultLeftPane;
    bool dragging_ = false;
    bool filling_ = false;
};
