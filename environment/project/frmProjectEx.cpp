// frmProjectEx: the window, its tabs and panels, the help list.
#include "project/frmProjectEx.h"

#include <commctrl.h>
#include <windowsx.h>

#include "base/MenuModel.h"
#include "base/MessageNumbers.h"
#include "base/WindowMenu.h"
#include "base/WindowPlumbing.h"
#include "project/clsDocuments.h"
#include "project/clsProject.h"

namespace {

// Both window classes are registered in Create; panels created by Panel are children of the
// explorer or of the help panel.
constexpr wchar_t kClassName[] = L"QuillonProjectExplorer";
constexpr wchar_t kPanelClass[] = L"QuillonExplorerPanel";
constexpr int kMargin = 2;  // 30 twips
constexpr int kTreeId = 201, kTabsId = 202, kHelpListId = 204, kLinkBase = 210;

// Draws and forwards for the explorer's plain child panels, which have no procedure of their own.
// The panel class has no background brush, so WM_ERASEBKGND fills the client area with the button
// face colour itself and returns 1 to mark it erased.
LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT area;
        GetClientRect(window, &area);
        FillRect(reinterpret_cast<HDC>(w), &area, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_VKEYTOITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_SETCURSOR:
        // The panels belong to the explorer: what their controls say goes to it.
        if (message == WM_SETCURSOR) break;
        // Static controls with SS_NOTIFY and the list box report to their direct parent, the help
        // panel; forwarding lets the explorer's OnMessage handle link clicks, colours and Enter in
        // the list as if they came from its own children.
        return SendMessageW(GetParent(window), message, w, l);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        wchar_t text[128] = {};
        GetWindowTextW(window, text, 128);
        // Only a panel created with a caption, such as the properties panel's "Nothing selected",
        // paints text, centred on one line.
        if (text[0]) {
            RECT area;
            GetClientRect(window, &area);
            SetBkMode(dc, TRANSPARENT);
            HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
            DrawTextW(dc, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            SelectObject(dc, previous);
        }
        EndPaint(window, &paint);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

HWND Panel(HWND parent, const wchar_t* text = L"") {
    return CreateWindowExW(0, kPanelClass, text, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
}

}  // namespace

frmProjectEx::frmProjectEx(MainWindowServices& main, clsProject& project, clsDocuments& documents, clsAddIns& addIns,
                           MenuModel& popups)
    : main_(main), project_(project), documents_(documents), addIns_(addIns), popups_(popups), tree_(project.Component()),
      keeper_(main, kModuleName) {}

frmProjectEx::~frmProjectEx() {
    // Runs only while the window still exists. The heap strings behind the help list's item data
    // are freed before the list is destroyed.
    if (hwnd_ && IsWindow(hwnd_)) {
        ClearHelpList();
        AttachDocument(hwnd_, nullptr);
        DestroyWindow(hwnd_);
    }
}

bool frmProjectEx::Create(HWND dockingArea) {
    // Registration happens once per process; if either RegisterClassW fails, the flag stays false
    // and the next Create tries again. The panel class is registered only if the explorer's class
    // succeeded.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &frmProjectEx::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        WNDCLASSW panel{};
        panel.lpfnWndProc = PanelProcedure;
        panel.hInstance = GetModuleHandleW(nullptr);
        panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        panel.lpszClassName = kPanelClass;
        registered = RegisterClassW(&windowClass) && RegisterClassW(&panel);
    }
    // Passing this as creation data is what lets hwnd_ be used right after this call: the code
    // never assigns it here.
    if (!CreateWindowExW(0, kClassName, L"Project", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, dockingArea, nullptr,
                         GetModuleHandleW(nullptr), this))
        return false;
    SetWindowTag(hwnd_, WindowTag::Project);
    AttachDocument(hwnd_, this);
    if (!frame_.Create(hwnd_, L"Project explorer")) return false;
    frame_.closeButton = [this] { Hide(); };
    keeper_.Attach(hwnd_, &frame_);
    keeper_.layoutChanged = [this] { Layout(); };
    // The tab control is created before the tree and panels, and Layout later places every pane
    // HWND_TOP, so the pages sit above the tab strip's display area.
    tabs_ = AddChild(hwnd_, 0, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | TCS_TOOLTIPS, 0, 0, 0, 0, kTabsId);
    const wchar_t* captions[] = {L"Classes", L"Files", L"Toolbox", L"Help"};
    for (int i = 0; i < 4; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(captions[i]);
        TabCtrl_InsertItem(tabs_, i, &item);
    }
    if (!tree_.Create(hwnd_, kTreeId)) return false;
    toolbox_ = Panel(hwnd_);
    help_ = Panel(hwnd_);
    // The help list and its controls are children of the help panel, so their coordinates in
    // Layout are relative to that panel, not to the explorer.
    helpList_ = AddChild(help_, WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                         LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | WS_VSCROLL | WS_TABSTOP, 0, 0, 0, 0, kHelpListId);
    helpLabel_ = AddChild(help_, 0, L"STATIC", L"Default &help file:", 0, 0, 0, 0, 0, 0);
    const wchar_t* linkTexts[] = {L"Context", L"Index", L"Search"};
    for (int i = 0; i < 3; ++i)
        links_[i] = AddChild(help_, 0, L"STATIC", linkTexts[i], SS_NOTIFY, 0, 0, 0, 0, kLinkBase + i);
    properties_ = Panel(hwnd_, L"Nothing selected");
    // Starts on Classes, which also puts the tree into view mode 0.
    SelectTab(1);
    return true;
}

void frmProjectEx::Init() {
    // Along the right edge the first time, a column of its own when it floats.
    keeper_.Init(documents_.GetSettings(L"PROJECT_EXPLORER_DOCKABLE") != L"0", {1, {240, 480}, true});
    Layout();
    // Reports the visibility restored from the last run, so the View menu's check mark starts in
    // step.
    if (onShown) onShown(keeper_.IsShown());
}

void frmProjectEx::Show() {
    keeper_.ShowWindow(true);
    Layout();
    if (onShown) onShown(true);
}

void frmProjectEx::Hide() {
    keeper_.ShowWindow(false);
    if (onShown) onShown(false);
    // Clears the main window's active form so the hidden explorer no longer holds that role.
    main_.SetActiveForm(nullptr);
}

void frmProjectEx::ProjectChanged() { tree_.Refresh(); }

// Converts to the 1-based numbering SelectTab uses; no tab control, or no current tab
// (TabCtrl_GetCurSel gives -1), both give 0.
int frmProjectEx::SelectedTab() const { return tabs_ ? TabCtrl_GetCurSel(tabs_) + 1 : 0; }

void frmProjectEx::SelectTab(int index) {
    const int count = TabCtrl_GetItemCount(tabs_);
    // The upper bound is the current tab count, so 5 is accepted only while the Props tab is
    // inserted.
    if (index < 1 || index > count) return;
    TabCtrl_SetCurSel(tabs_, index - 1);
    // Classes and Files share one tree control; tab 1 sets view mode 0 and tab 2 sets view mode 1.
    const bool treeTab = index == 1 || index == 2;
    if (treeTab) tree_.SetViewMode(index - 1);
    ShowWindow(tree_.Handle(), treeTab ? SW_SHOW : SW_HIDE);
    ShowWindow(toolbox_, index == 3 ? SW_SHOW : SW_HIDE);
    ShowWindow(help_, index == 4 ? SW_SHOW : SW_HIDE);
    ShowWindow(properties_, index == 5 ? SW_SHOW : SW_HIDE);
    Layout();
}

void frmProjectEx::SelectPropTab() {
    if (propertiesTab_) SelectTab(5);
}

void frmProjectEx::DockablePropChanged() {
    keeper_.SetDockable(documents_.GetSettings(L"PROJECT_EXPLORER_DOCKABLE") != L"0");
    const bool wanted = documents_.GetSettings(L"PROPERTIES_WINDOW_AS_TAB") != L"0";
    // Props is inserted or deleted only when the setting actually changes, so repeated calls never
    // add a second tab. Position 4 is the fifth tab, matching SelectTab's index 5.
    if (wanted && !propertiesTab_) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(L"Props");
        TabCtrl_InsertItem(tabs_, 4, &item);
    } else if (!wanted && propertiesTab_) {
        TabCtrl_DeleteItem(tabs_, 4);
    }
    propertiesTab_ = wanted;
    // Returning to Classes keeps the current selection valid after the Props tab may have been
    // removed.
    SelectTab(1);
}

void frmProjectEx::Layout() {
    if (!hwnd_) return;
    RECT area;
    GetClientRect(hwnd_, &area);
    // The docking frame takes its caption and borders out of the client area and answers the
    // rectangle left for content.
    const RECT content = frame_.Place(area.right, area.bottom);
    RECT page{content.left + kMargin, content.top + kMargin, content.right - kMargin, content.bottom - kMargin};
    MoveWindow(tabs_, page.left, page.top, page.right - page.left, page.bottom - page.top, TRUE);
    // Shrinks the rectangle from the tab control's outer size to its page area below the tab
    // strip.
    TabCtrl_AdjustRect(tabs_, FALSE, &page);
    MapWindowPoints(tabs_, hwnd_, reinterpret_cast<POINT*>(&page), 0);
    RECT inner = page;
    const int width = inner.right - inner.left, height = inner.bottom - inner.top;
    for (HWND pane : {tree_.Handle(), toolbox_, help_, properties_})
        SetWindowPos(pane, HWND_TOP, inner.left, inner.top, width, height, 0);
    // The help panel: the list with equal margins, the label and the three links below it.
    const int linksTop = height - 22;
    MoveWindow(helpList_, 6, 22, width - 12, std::max(10, linksTop - 28), TRUE);
    MoveWindow(helpLabel_, 6, 4, width - 12, 16, TRUE);
    for (int i = 0; i < 3; ++i) MoveWindow(links_[i], 6 + i * 60, linksTop, 56, 18, TRUE);
    // Runs on every layout so the designer can refit the toolbox to the new panel size.
    if (toolboxLayout) toolboxLayout();
}

void frmProjectEx::UpdateEditMenu(MenuModel& menus) {
    // Every edit command is disabled while the explorer is the active document, since it has
    // nothing to edit.
    for (const wchar_t* name : {L"mnuEditCut", L"mnuEditCopy", L"mnuEditPaste", L"mnuEditFind", L"mnuEditFindNext",
                                L"mnuEditReplace", L"mnuEditGoto", L"mnuEditSelectAll", L"mnuEditDelete", L"mnuEditZoom",
                                L"mnuEditDuplicate"})
        menus.SetEnabled(name, false);
}

bool frmProjectEx::Save() { return project_.SaveProject(false); }

// --- the help list ---

void frmProjectEx::AddHelpEntry(const std::wstring& text, int, const std::wstring& tag, bool select) {
    const auto index = SendMessageW(helpList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // LB_ADDSTRING answers a negative value (LB_ERR or LB_ERRSPACE) when the string cannot be
    // added; then nothing is allocated.
    if (index < 0) return;
    // Each entry owns a heap copy of its tag. ClearHelpList is the only place that frees it, so
    // entries must be removed through ClearHelpList and not with LB_RESETCONTENT alone.
    auto* stored = new std::wstring(tag);
    SendMessageW(helpList_, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(stored));
    if (select) SendMessageW(helpList_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void frmProjectEx::ClearHelpList() {
    const auto count = SendMessageW(helpList_, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
        delete reinterpret_cast<std::wstring*>(SendMessageW(helpList_, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    SendMessageW(helpList_, LB_RESETCONTENT, 0, 0);
}

std::wstring frmProjectEx::SelectedHelpFile(bool* hasEntry) const {
    const auto index = SendMessageW(helpList_, LB_GETCURSEL, 0, 0);
    *hasEntry = index >= 0;
    if (index < 0) return L"";
    const auto* tag = reinterpret_cast<const std::wstring*>(SendMessageW(helpList_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    return tag && reinterpret_cast<LRESULT>(tag) != LB_ERR ? *tag : L"";
}

void frmProjectEx::ResetLinkColours() {
    hotLink_ = -1;
    for (HWND link : links_) InvalidateRect(link, nullptr, TRUE);
}

void frmProjectEx::PresentHelpContext() {
    bool hasEntry = false;
    const std::wstring file = SelectedHelpFile(&hasEntry);
    if (!hasEntry) return;
    // A selected entry with an empty tag presents nothing and only clears the link highlight.
    if (file.empty()) return ResetLinkColours();
    if (presentHelp) presentHelp(file, 0);
}

void frmProjectEx::PresentIndexSearch() {
    bool hasEntry = false;
    const std::wstring file = SelectedHelpFile(&hasEntry);
    if (!hasEntry) return;
    if (file.empty()) return ResetLinkColours();
    if (presentHelp) presentHelp(file, 1);
}

void frmProjectEx::PresentSearch() {
    bool hasEntry = false;
    const std::wstring file = SelectedHelpFile(&hasEntry);
    if (!hasEntry) return;
    if (file.empty()) return ResetLinkColours();
    if (presentHelp) presentHelp(file, 2);
}

// --- messages ---

const wchar_t* frmProjectEx::TabTip(int index) const {
    static const wchar_t* const tips[] = {L"All classes in the project", L"All files in the project",
                                          L"Toolbox with controls", L"Quick Help", L"Properties of selected element"};
    // Tab tooltips identify the tab by its 0-based index in idFrom; an index past the tabs
    // present, or past the five captions, gets no text.
    return index >= 0 && index < TabCtrl_GetItemCount(tabs_) && index < 5 ? tips[index] : nullptr;
}

LRESULT frmProjectEx::OnNotify(NMHDR* header) {
    if (header->idFrom == kTabsId && header->code == TCN_SELCHANGE) {
        SelectTab(SelectedTab());
        return 0;
    }
    if (header->code == TTN_GETDISPINFOW && header->hwndFrom == TabCtrl_GetToolTips(tabs_)) {
        if (const wchar_t* tip = TabTip(static_cast<int>(header->idFrom)))
            reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = const_cast<LPWSTR>(tip);
        return 0;
    }
    // From here on, only the tree's notifications are handled; anything else is answered with 0.
    if (header->idFrom != kTreeId) return 0;
    switch (header->code) {
    case NM_CLICK:
    case NM_RCLICK: {
        // The node under the mouse is the selected one before the handling starts.
        TVHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        ScreenToClient(tree_.Handle(), &hit.pt);
        if (HTREEITEM item = TreeView_HitTest(tree_.Handle(), &hit)) TreeView_SelectItem(tree_.Handle(), item);
        OnTreeMouseUp(header->code == NM_RCLICK);
        // The nonzero answer to NM_RCLICK stops the tree's default right-click handling, so the
        // pop-up chosen in OnTreeMouseUp is the only menu shown.
        return header->code == NM_RCLICK ? 1 : 0;
    }
    case NM_DBLCLK:
        OnTreeDoubleClick();
        return 1;
    case TVN_KEYDOWN:
        if (reinterpret_cast<NMTVKEYDOWN*>(header)->wVKey == VK_RETURN) OnTreeEnter();
        return 0;
    case TVN_ITEMEXPANDINGW: {
        auto* expanding = reinterpret_cast<NMTREEVIEWW*>(header);
        // Only expansions reach tree_.Expanding; collapses pass untouched.
        if (expanding->action & TVE_EXPAND) tree_.Expanding(expanding->itemNew.hItem);
        return 0;
    }
    case TVN_GETINFOTIPW: {
        auto* tip = reinterpret_cast<NMTVGETINFOTIPW*>(header);
        const std::wstring text = tree_.TipFor(tip->hItem);
        // lstrcpynW truncates to the buffer the tree provides, counting the terminator.
        lstrcpynW(tip->pszText, text.c_str(), tip->cchTextMax);
        return 0;
    }
    default:
        return 0;
    }
}

LRESULT frmProjectEx::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_NOTIFY:
        return l ? OnNotify(reinterpret_cast<NMHDR*>(l)) : 0;
    case WM_VKEYTOITEM:
        // Enter in the help list is "Context", as a double-click is.
        if (reinterpret_cast<HWND>(l) == helpList_ && LOWORD(w) == VK_RETURN) {
            PresentHelpContext();
            // Returning -2 tells the list box the key is fully handled; -1 lets it do its default
            // action.
            return -2;
        }
        return -1;
    case WM_CONTEXTMENU: {
        const HWND clicked = reinterpret_cast<HWND>(w);
        // wParam is the window that was right-clicked, so a click on any control inside the
        // toolbox panel also opens the toolbox pop-up.
        if (toolbox_ && (clicked == toolbox_ || IsChild(toolbox_, clicked))) {
            ShowPopup(L"mnuToolboxPopup");
            return 0;
        }
        break;
    }
    case WM_COMMAND:
        // The designer's toolbox sees every command first; only commands it does not take reach
        // the help list and links.
        if (toolboxCommand && toolboxCommand(w)) return 0;
        switch (LOWORD(w)) {
        case kHelpListId:
            if (HIWORD(w) == LBN_DBLCLK) PresentHelpContext();
            return 0;
        // Link identifiers are kLinkBase plus their position, so Context, Index and Search map to
        // help commands 0, 1 and 2.
        case kLinkBase: PresentHelpContext(); return 0;
        case kLinkBase + 1: PresentIndexSearch(); return 0;
        case kLinkBase + 2: PresentSearch(); return 0;
        default: break;
        }
        break;
    case WM_CTLCOLORSTATIC: {
        // The link under the mouse is blue, the others black.
        HDC dc = reinterpret_cast<HDC>(w);
        HWND control = reinterpret_cast<HWND>(l);
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < 3; ++i)
            if (control == links_[i]) SetTextColor(dc, hotLink_ == i ? RGB(0, 0, 255) : RGB(0, 0, 0));
        // All statics on the help panel, the label included, get the button face brush, so they
        // blend with the panel's background.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR: {
        HWND under = reinterpret_cast<HWND>(w);
        int hot = -1;
        for (int i = 0; i < 3; ++i)
            if (under == links_[i]) hot = i;
        // Links are repainted only when the hot link changes, not on every mouse move; breaking
        // afterwards lets DefWindowProcW set the arrow cursor.
        if (hot != hotLink_) {
            hotLink_ = hot;
            for (HWND link : links_) InvalidateRect(link, nullptr, TRUE);
        }
        break;
    }
    case WM_SETFOCUS:
        // Focus given to the explorer window itself is passed on to the tree.
        SetFocus(tree_.Handle());
        return 0;
    case WM_CLOSE:
        Hide();  // closing only hides
        return 0;
    case kParseResultsMessage:
        // Handling this here runs TakeParseResults on the thread that owns the window, as every
        // window procedure does.
        project_.TakeParseResults();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
