// frmObjectExplorer: the window, its toolbar and lists, the layout with the splitter, and
// the place it keeps between runs.
#include "viewer/frmObjectExplorer.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "base/Settings.h"
#include "base/WindowPlace.h"
#include "base/WindowPlumbing.h"
#include "viewer/ViewerLayout.h"
#include "viewer/ViewerPictures.h"

namespace {

// Registered once, and named in WM_MDICREATE to make the viewer's MDI child.
constexpr wchar_t kClassName[] = L"QuillonObjectViewer";
// Control IDs. OnCommand and OnNotify tell the controls apart by them, while tool commands 711 to
// 715 are matched against kButtons.
constexpr int kToolbarId = 701, kInterfacesId = 721, kMembersId = 722, kHitsId = 723, kTextId = 724, kSearchId = 725,
              kLibraryBoxId = 726, kDragBarId = 727, kProgressId = 728, kSearchLabelId = 729;
// Pixel sizes: the search row's height, the text panel's height at the bottom, and the label's
// width beside the search box.
constexpr int kSearchRowHeight = 26, kTextHeight = 80, kSearchLabelWidth = 70;
using objviewer::kTwipsPerPixel;

// One toolbar button: the command that comes back in WM_COMMAND, the key handed to
// ClickToolButton, the tooltip, and an index into the standard small bitmap strip.
struct ToolButton {
    int command;
    const wchar_t* key;
    const wchar_t* tip;
    int image;
    const wchar_t* text;  // shown beside the picture; null for a picture only
};
// Array order is toolbar order. CreateToolbar puts a separator before the button with command 715.
const ToolButton kButtons[] = {
    {711, L"Open", L"Open TypeLib", STD_FILEOPEN, nullptr},
    {712, L"Toolbox", L"Toolbox controls", STD_PROPERTIES, nullptr},
    {713, L"Project", L"ActiveX components in the project", STD_FIND, nullptr},
    {714, L"Help", L"Help of the ActiveX component", STD_HELP, nullptr},
    {715, L"Wrapper", L"Generate C++ wrapper\x2026", STD_FILESAVE, L"C++ wrapper"},
};

// Registers once per process. A failed registration leaves registered false, so the next call
// tries again.
bool RegisterViewerClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &frmObjectExplorer::WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassW(&windowClass) != 0;
    return registered;
}

// Creates the control with zero size, since Layout places it later, and gives it the default GUI
// font.
HWND Child(HWND parent, DWORD exStyle, const wchar_t* cls, DWORD style, int id) {
    HWND control = CreateWindowExW(exStyle, cls, nullptr, WS_CHILD | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return control;
}

void AddColumn(HWND list, int index, const wchar_t* caption, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = width;
    column.pszText = const_cast<LPWSTR>(caption);
    ListView_InsertColumn(list, index, &column);
}

}  // namespace

frmObjectExplorer::frmObjectExplorer(MainWindowServices& main, MenuModel& popups) : main_(main), popups_(popups) {}

frmObjectExplorer::~frmObjectExplorer() {
    if (hwnd_ && IsWindow(hwnd_)) {
        HWND window = hwnd_;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);  // the object goes first: its window hears nothing more
        hwnd_ = nullptr;
        // The MDI client is the window's parent; WM_MDIDESTROY asks it to destroy this child.
        SendMessageW(GetParent(window), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    }
    // The lists are made with LVS_SHAREIMAGELISTS, so they never destroy the pictures; they are
    // freed only here.
    if (pictures_) ImageList_Destroy(pictures_);
}

// Creates the window on first use, restores it when minimised, makes it the active MDI child, and
// lays it out again.
bool frmObjectExplorer::ShowViewer() {
    if (!hwnd_ && !Create()) return false;
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
    SendMessageW(main_.ClientWindow(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd_), 0);
    Layout();
    return true;
}

bool frmObjectExplorer::Create() {
    if (!RegisterViewerClass()) return false;
    if (!pictures_) pictures_ = objviewer::CreateViewerPictures();
    // The left pane's width in twips, 2700 when nothing is stored.
    leftPane_ = static_cast<int>(SettingsStore::Instance().GetLong(kSettingsSection, L"LeftPane", objviewer::kDefaultLeftPane));
    MDICREATESTRUCTW create{};
    create.szClass = kClassName;
    create.szTitle = L"Object viewer";
    create.hOwner = GetModuleHandleW(nullptr);
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    create.style = WS_CLIPCHILDREN;
    create.lParam = reinterpret_cast<LPARAM>(this);
    // Both the returned handle and hwnd_ must be non-null. The object pointer reaches the window
    // through create.lParam.
    if (!SendMessageW(main_.ClientWindow(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)) || !hwnd_) return false;
    // The controls must exist before ReadPlace and Layout move the window; Layout does nothing
    // while toolbar_ is null.
    CreateToolbar();
    CreateLists();
    ReadPlace();
    Layout();
    // Returns false if any of the four key controls is missing, even though the window itself
    // already exists.
    return toolbar_ && interfaces_ && members_ && text_;
}

void frmObjectExplorer::CreateToolbar() {
    toolbar_ = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0, 0, 0,
                               hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kToolbarId)), nullptr, nullptr);
    // Must come before any button is added, so the toolbar knows the TBBUTTON layout.
    SendMessageW(toolbar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // With mixed buttons, only buttons with BTNS_SHOWTEXT show their text beside the picture; the
    // others show their text only as a tooltip.
    SendMessageW(toolbar_, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
    // The STD_ image indexes in kButtons refer to this standard strip.
    TBADDBITMAP standard{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    SendMessageW(toolbar_, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&standard));
    for (const ToolButton& button : kButtons) {
        if (button.command == 715) {
            TBBUTTON separator{};
            separator.fsStyle = BTNS_SEP;
            SendMessageW(toolbar_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&separator));
        }
        TBBUTTON entry{};
        entry.iBitmap = button.image;
        entry.idCommand = button.command;
        entry.fsState = TBSTATE_ENABLED;
        entry.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | (button.text ? BTNS_SHOWTEXT : 0);
        // -1 means no text; otherwise iString carries the string pointer itself.
        entry.iString = button.text ? reinterpret_cast<INT_PTR>(button.text) : -1;
        SendMessageW(toolbar_, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&entry));
    }
    SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
    // The progress bar lies on the toolbar after the buttons, hidden until a list is built.
    progress_ = CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, toolbar_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kProgressId)), nullptr, nullptr);
}

void frmObjectExplorer::CreateLists() {
    libraryBox_ = Child(hwnd_, 0, WC_COMBOBOXW, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kLibraryBoxId);
    searchLabel_ = Child(hwnd_, 0, WC_STATICW, WS_VISIBLE | SS_RIGHT | SS_CENTERIMAGE, kSearchLabelId);
    SetWindowTextW(searchLabel_, L"Find member:");
    search_ = Child(hwnd_, WS_EX_CLIENTEDGE, WC_EDITW, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, kSearchId);
    const DWORD listStyle = WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS;
    interfaces_ = Child(hwnd_, WS_EX_CLIENTEDGE, WC_LISTVIEWW, WS_VISIBLE | listStyle, kInterfacesId);
    members_ = Child(hwnd_, WS_EX_CLIENTEDGE, WC_LISTVIEWW, WS_VISIBLE | listStyle | LVS_NOCOLUMNHEADER, kMembersId);
    // Made without WS_VISIBLE. It takes the same box as the interface list, and only one of the
    // two is meant to show.
    hitList_ = Child(hwnd_, WS_EX_CLIENTEDGE, WC_LISTVIEWW, listStyle, kHitsId);
    for (HWND list : {interfaces_, members_, hitList_}) {
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
        ListView_SetImageList(list, pictures_, LVSIL_SMALL);
    }
    AddColumn(interfaces_, 0, L"Interface", 100);
    // A list without a header still needs one column to show its entries.
    AddColumn(members_, 0, L"", 100);
    AddColumn(hitList_, 0, L"Member", 100);
    AddColumn(hitList_, 1, L"Interface", 100);
    AddColumn(hitList_, 2, L"Library", 100);
    text_ = Child(hwnd_, WS_EX_CLIENTEDGE, WC_EDITW, WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL,
                  kTextId);
    textFont_.Reset(CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH, L"Courier New"));
    SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_.Get()), TRUE);
    // A grey bar, hidden until a splitter drag shows where the pane edge will land.
    dragBar_ = Child(hwnd_, 0, WC_STATICW, SS_GRAYRECT, kDragBarId);
}

// Example: 2700 twips gives 180 pixels; anything under 1500 twips gives 100.
int frmObjectExplorer::SplitterX() const {
    return std::max(objviewer::kMinimumLeftPane, leftPane_) / kTwipsPerPixel;
}

void frmObjectExplorer::Layout() {
    if (!hwnd_ || !toolbar_) return;
    RECT area;
    GetClientRect(hwnd_, &area);
    // Re-fits the toolbar to the window's current width before its height is measured.
    SendMessageW(toolbar_, TB_AUTOSIZE, 0, 0);
    RECT bar{};
    int top = 0;
    // With the toolbar hidden, the search row starts at the top and the progress bar is not moved.
    if (IsWindowVisible(toolbar_)) {
        GetWindowRect(toolbar_, &bar);
        top = bar.bottom - bar.top;
        // The progress bar reaches from after the last button to the toolbar's right edge.
        RECT last{};
        const int count = static_cast<int>(SendMessageW(toolbar_, TB_BUTTONCOUNT, 0, 0));
        // count - 1 is the last button, the wrapper button, since the separator counts as a button
        // too.
        SendMessageW(toolbar_, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
        // Example: last button ending at x 300 in a 700-pixel window gives a progress bar at 308,
        // 388 wide.
        MoveWindow(progress_, last.right + 8, last.top + 3, std::max(0L, area.right - last.right - 12),
                   std::max(0L, last.bottom - last.top - 6), TRUE);
    }
    const int leftPixels = SplitterX();
    // For a drop-down list box, 200 is the height including its opened list.
    MoveWindow(libraryBox_, 0, top + 2, leftPixels, 200, TRUE);
    MoveWindow(searchLabel_, leftPixels + 4, top + 2, kSearchLabelWidth, kSearchRowHeight - 4, TRUE);
    // The search box starts 78 pixels past the splitter and reaches the right edge.
    const int searchLeft = leftPixels + 8 + kSearchLabelWidth;
    MoveWindow(search_, searchLeft, top + 2, std::max(0L, area.right - searchLeft), kSearchRowHeight - 4, TRUE);
    top += kSearchRowHeight;
    // The text panel takes the bottom 80 pixels. In a shorter window the lists get zero height and
    // the panel starts at top.
    const int bottom = std::max(top, static_cast<int>(area.bottom) - kTextHeight);
    MoveWindow(text_, 0, bottom, area.right, area.bottom - bottom, TRUE);
    // ComputeLayout works in twips, so pixels go in multiplied by 15 and come back divided by 15.
    const objviewer::ViewerLayout layout =
        objviewer::ComputeLayout(area.right * kTwipsPerPixel, top * kTwipsPerPixel, bottom * kTwipsPerPixel, leftPane_);
    auto place = [](HWND window, const objviewer::Box& box) {
        MoveWindow(window, box.left / kTwipsPerPixel, box.top / kTwipsPerPixel, box.width / kTwipsPerPixel,
                   box.height / kTwipsPerPixel, TRUE);
    };
    place(interfaces_, layout.interfaces);
    // The search hits use the interface list's box.
    place(hitList_, layout.interfaces);
    place(members_, layout.members);
    ListView_SetColumnWidth(interfaces_, 0, layout.interfaceColumn / kTwipsPerPixel);
    ListView_SetColumnWidth(members_, 0, layout.memberColumn / kTwipsPerPixel);
    // Example: interfaces 2700 twips wide, so 180 pixels, give hit columns of 58 each; narrower
    // panes never go below 40.
    const int third = layout.interfaces.width / kTwipsPerPixel / 3;
    for (int column = 0; column < 3; ++column) ListView_SetColumnWidth(hitList_, column, std::max(40, third - 2));
}

void frmObjectExplorer::ReadPlace() {
    const SettingsStore& settings = SettingsStore::Instance();
    const std::wstring name = kModuleName;
    RECT client{};
    GetClientRect(main_.ClientWindow(), &client);
    // A first opening takes most of the document area.
    const RECT fallback{client.right / 10, client.bottom / 10, client.right * 9 / 10, client.bottom * 9 / 10};
    objviewer::StoredPlace stored;
    RECT place = fallback;
    // A stored width marks an earlier save; without one the window takes the fallback place.
    if (!settings.GetString(kPlaceSection, name + L"_Width").empty()) {
        stored.state = static_cast<int>(settings.GetLong(kPlaceSection, name + L"_WindowState", 0));
        stored.left = static_cast<int>(settings.GetLong(kPlaceSection, name + L"_Left", 600, -kLargestPlaceTwips, kLargestPlaceTwips));
        stored.top = static_cast<int>(settings.GetLong(kPlaceSection, name + L"_Top", 600, -kLargestPlaceTwips, kLargestPlaceTwips));
        stored.width = static_cast<int>(settings.GetLong(kPlaceSection, name + L"_Width", 2000, -kLargestPlaceTwips, kLargestPlaceTwips));
        stored.height = static_cast<int>(settings.GetLong(kPlaceSection, name + L"_Height", 4000, -kLargestPlaceTwips, kLargestPlaceTwips));
        stored = objviewer::UsablePlace(stored);
        // Example: left 600 with a stored width of 2000, raised to 3000 by UsablePlace, gives left
        // 40 and right 3600 / 15 = 240.
        place = RECT{stored.left / kTwipsPerPixel, stored.top / kTwipsPerPixel, (stored.left + stored.width) / kTwipsPerPixel,
                     (stored.top + stored.height) / kTwipsPerPixel};
        place = ReachablePlace(place, client, fallback);
    }
    MoveWindow(hwnd_, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
    // Maximising after the move leaves the stored place as the one a restore returns to. A stored
    // minimised state was already turned to 0.
    if (stored.state == 2) ShowWindow(hwnd_, SW_MAXIMIZE);
}

void frmObjectExplorer::SavePlace() {
    if (!hwnd_) return;
    const SettingsStore& settings = SettingsStore::Instance();
    const std::wstring name = kModuleName;
    const int state = IsIconic(hwnd_) ? 1 : IsZoomed(hwnd_) ? 2 : 0;
    settings.SaveLong(kPlaceSection, name + L"_WindowState", state);
    // Only a normal window's place is written, so a maximised or minimised window keeps the last
    // normal place.
    if (state == 0) {
        RECT place;
        GetWindowRect(hwnd_, &place);
        // Screen coordinates become MDI client coordinates, the same ones ReadPlace hands to
        // MoveWindow.
        MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&place), 2);
        settings.SaveLong(kPlaceSection, name + L"_Left", place.left * kTwipsPerPixel);
        settings.SaveLong(kPlaceSection, name + L"_Top", place.top * kTwipsPerPixel);
        // Example: a window 200 pixels wide is saved as 3000 twips.
        settings.SaveLong(kPlaceSection, name + L"_Width", (place.right - place.left) * kTwipsPerPixel);
        settings.SaveLong(kPlaceSection, name + L"_Height", (place.bottom - place.top) * kTwipsPerPixel);
    }
    settings.SaveLong(kPlaceSection, name + L"_Visible", 0);  // it is closing
}

void frmObjectExplorer::CloseViewer() {
    if (!hwnd_) {
        ReleaseAll();
        return;
    }
    // The pane width is saved before the window goes, so Create reads it back the next time.
    SettingsStore::Instance().SaveLong(kSettingsSection, L"LeftPane", leftPane_);
    SavePlace();
    ReleaseAll();
    HWND window = hwnd_;
    SendMessageW(GetParent(window), WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
    // With toolbar_ null, Layout does nothing until Create makes the controls again.
    toolbar_ = progress_ = interfaces_ = members_ = hitList_ = text_ = search_ = searchLabel_ = libraryBox_ = dragBar_ = nullptr;
    main_.SetActiveForm(nullptr);
}

void frmObjectExplorer::OnSplitterMouse(UINT message, int x) {
    RECT area;
    GetClientRect(hwnd_, &area);
    // Example: a 600-pixel window (9000 twips) and x = 10 give 150 twips, raised to 500, so 33
    // pixels.
    const int clamped = objviewer::ClampSplitter(x * kTwipsPerPixel, area.right * kTwipsPerPixel) / kTwipsPerPixel;
    RECT list;
    GetWindowRect(members_, &list);
    // The drag bar takes the members list's top and height, in the viewer's client coordinates.
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&list), 2);
    switch (message) {
    case WM_LBUTTONDOWN:
        dragging_ = true;
        // Capture keeps mouse moves and the release coming here while the pointer is over the
        // lists or outside the window.
        SetCapture(hwnd_);
        MoveWindow(dragBar_, clamped, list.top, 3, list.bottom - list.top, TRUE);
        ShowWindow(dragBar_, SW_SHOW);
        break;
    case WM_MOUSEMOVE:
        MoveWindow(dragBar_, clamped, list.top, 3, list.bottom - list.top, TRUE);
        break;
    case WM_LBUTTONUP:
        dragging_ = false;
        ReleaseCapture();
        ShowWindow(dragBar_, SW_HIDE);
        // Stored in twips. A drop at 33 pixels stores 495, which SplitterX and ComputeLayout raise
        // to 1500.
        leftPane_ = clamped * kTwipsPerPixel;
        Layout();
        break;
    default:
        break;
    }
}

LRESULT frmObjectExplorer::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE: {
        // WM_SIZE must still reach DefMDIChildProcW for the MDI child's own handling; the layout
        // follows it.
        const LRESULT result = DefMDIChildProcW(hwnd_, message, w, l);
        Layout();
        return result;
    }
    case WM_GETMINMAXINFO:
        // 3000 twips is 200 pixels. The message then goes on to DefMDIChildProcW.
        reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize.x = objviewer::kMinimumWidth / kTwipsPerPixel;
        break;
    case WM_SETCURSOR: {
        POINT at;
        GetCursorPos(&at);
        ScreenToClient(hwnd_, &at);
        RECT left, right;
        GetWindowRect(interfaces_, &left);
        GetWindowRect(members_, &right);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&left), 2);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&right), 2);
        // The sizing cursor shows only when the pointer is over the viewer itself, in the gap
        // between the two lists and within the list height.
        if (reinterpret_cast<HWND>(w) == hwnd_ && at.x >= left.right && at.x < right.left && at.y >= left.top &&
            at.y < left.bottom) {
            SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        RECT left;
        GetWindowRect(interfaces_, &left);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&left), 2);
        const int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
        // A drag starts only right of the interface list and within its height. Other clicks on
        // the window's own surface are taken without effect.
        if (x >= left.right && y >= left.top && y < left.bottom) OnSplitterMouse(message, x);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // Without a drag in progress these messages are taken and do nothing.
        if (dragging_) OnSplitterMouse(message, GET_X_LPARAM(l));
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture to another window ends the drag and hides the bar, but leaves the pane
        // width as it was.
        if (dragging_ && reinterpret_cast<HWND>(l) != hwnd_) {
            dragging_ = false;
            ShowWindow(dragBar_, SW_HIDE);
        }
        break;
    case WM_COMMAND:
        OnCommand(LOWORD(w), HIWORD(w));
        return 0;
    case WM_NOTIFY:
        return l ? OnNotify(reinterpret_cast<NMHDR*>(l)) : 0;
    case WM_CLOSE:
        CloseViewer();  // the close box: the viewer is put away, not lost
        return 0;
    default:
        break;
    }
    return DefMDIChildProcW(hwnd_, message, w, l);
}

void frmObjectExplorer::OnCommand(WORD id, WORD code) {
    for (const ToolButton& button : kButtons)
        if (button.command == id) {
            ClickToolButton(button.key);
            return;
        }
    if (id == kSearchId && code == EN_CHANGE) {
        // The search text is read up to 255 characters.
        wchar_t text[256] = {};
        GetWindowTextW(search_, text, 256);
        Search(text);
    } else if (id == kLibraryBoxId && code == CBN_SELCHANGE && !filling_) {
        ShowLibrary(static_cast<int>(SendMessageW(libraryBox_, CB_GETCURSEL, 0, 0)));
    }
}

LRESULT frmObjectExplorer::OnNotify(NMHDR* header) {
    // Toolbar tooltips come in asking for text; the button's command ID arrives as idFrom.
    if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        for (const ToolButton& button : kButtons)
            if (static_cast<UINT_PTR>(button.command) == header->idFrom) info->lpszText = const_cast<LPWSTR>(button.tip);
        return 0;
    }
    const auto id = static_cast<int>(header->idFrom);
    if (id != kInterfacesId && id != kMembersId && id != kHitsId) return 0;
    auto choose = [&](int index) {
        if (index < 0) return;
        if (id == kInterfacesId) ChooseInterface(index);
        else if (id == kMembersId) ChooseMember(index);
        else ChooseHit(index);
    };
    switch (header->code) {
    case LVN_ITEMCHANGED: {
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // Only a row that changes from unselected to selected is chosen, and never while a list is
        // being filled.
        if (!filling_ && (change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
            !(change->uOldState & LVIS_SELECTED))
            choose(change->iItem);
        break;
    }
    case NM_CLICK:
        // A click also chooses, so clicking the row that is already selected shows it again; a
        // click on empty space gives -1, which choose ignores.
        if (!filling_) choose(reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        break;
    case NM_RCLICK:
        if (id == kInterfacesId) {
            POINT at;
            GetCursorPos(&at);
            // A right-click on the interface list opens the menu at the pointer, with the row
            // under it, or -1 for empty space.
            ShowContextMenu(at, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
        }
        break;
    default:
        break;
    }
    return 0;
}
