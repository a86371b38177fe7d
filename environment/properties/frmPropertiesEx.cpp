// frmPropertiesEx: the window, its parts and their places, the two window modes.
#include "properties/frmPropertiesEx.h"

#include <commctrl.h>

#include "base/ShortcutKeys.h"
#include "base/WindowPlumbing.h"
#include "components/FormSurface.h"
#include "properties/PropertiesIds.h"

using namespace properties_ids;

namespace {

constexpr wchar_t kClassName[] = L"QuillonProperties";

struct TabInfo {
    const wchar_t* caption;
    const wchar_t* key;
    const wchar_t* tip;
};
// The order matches the Tab values: index 0 is properties and index 1 is events. Both Create and
// the tooltip lookup index this table.
constexpr TabInfo kTabPages[] = {{L"Properties", L"props", L"View properties of selected item"},
                             {L"Events", L"events", L"View events of control/form"}};


}  // namespace

frmPropertiesEx::frmPropertiesEx(PropertiesHost& host) : host_(host) {}

frmPropertiesEx::~frmPropertiesEx() {
    // DropReferences runs before the window goes. The page subclass is removed because the page
    // can live on after this object and would otherwise still call PageProcedure with it.
    DropReferences();
    if (page_) RemoveWindowSubclass(page_, &frmPropertiesEx::PageProcedure, 0);
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool frmPropertiesEx::Create(HWND dockingArea) {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &frmPropertiesEx::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) return false;
    // The docking area is remembered so the window can go back to it after it has sat in the
    // explorer's tab page.
    firstParent_ = dockingArea;
    if (!CreateWindowExW(0, kClassName, L"Properties", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, dockingArea, nullptr,
                         GetModuleHandleW(nullptr), this))
        return false;
    // The grid's own face: Arial 8.25 points.
    {
        QuilWindowDC screen(nullptr);
        // This is the same size as the grid image's font, 11 pixels high at 96 dpi. The editors
        // take this font in CreateEditors.
        font_.Reset(CreateFontW(-MulDiv(825, GetDeviceCaps(screen.Get(), LOGPIXELSY), 7200), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, L"Arial"));
    }
    if (!dockFrame_.Create(hwnd_, L"Properties")) return false;
    dockFrame_.closeButton = [this] { HideForm(); };
    // For a combo box, the 240 height is the height of the dropped list, not of the closed box.
    cmdAllControls_ = AddChild(hwnd_, 0, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 0, 100, 240,
                               kControls);
    tTab_ = AddChild(hwnd_, 0, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS | TCS_TOOLTIPS, 0, 0, 0, 0, kTabs);
    if (!cmdAllControls_ || !tTab_) return false;
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(kTabPages[i].caption);
        TabCtrl_InsertItem(tTab_, i, &item);
    }
    // The grid comes after the tab control, and the editors after the grid, because the editors
    // are the grid picture's children.
    if (!grid_.Init(hwnd_, 0)) return false;
    grid_.onMouseDown = [this](int row, int column) { ClickRow(row, column); };
    grid_.onDoubleClick = [this] { DoubleClickRow(grid_.GetSelectedRow()); };
    grid_.onScrolled = [this] {
        // Typed text is applied when its row leaves the view or the selection.
        RECT cell{};
        // Typed text is committed when the edited row is no longer the selected one or has
        // scrolled out of view; otherwise the open editor just follows its row.
        if (editorKind_ == EditorKind::Text && editDirty_ &&
            (editRow_ != grid_.GetSelectedRow() || !grid_.SelectedValueRect(cell)))
            CommitOnLeave(-1);
        if (editorKind_ != EditorKind::None) PlaceEditor();
    };
    // Editor commands come back through this window's own WM_COMMAND, so OnMessage handles them by
    // control id.
    grid_.onCommand = [this](WPARAM w, LPARAM l) { SendMessageW(hwnd_, WM_COMMAND, w, l); };
    CreateEditors();
    Layout();
    return true;
}

void frmPropertiesEx::CreateEditors() {
    HWND picture = grid_.Picture();
    const auto child = [&](DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
        HWND control = CreateWindowExW(exStyle, cls, text, WS_CHILD | style, 0, 0, 10, 10, picture,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // The stock GUI font is the fallback when the Arial font could not be created.
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_ ? font_.Get() : GetStockObject(DEFAULT_GUI_FONT)),
                     TRUE);
        // Every editor shares EditorProcedure, with this object as its reference data.
        SetWindowSubclass(control, &frmPropertiesEx::EditorProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
        // F1 (the property's help) and F4 (drop the list) are the grid's, not the main menu's.
        SetPropW(control, kKeepsFunctionKeys, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
        return control;
    };
    lblText_ = child(0, L"EDIT", L"", ES_AUTOHSCROLL, kText);
    lblCombo_ = child(0, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, kList);
    cmdSelect_ = child(0, L"BUTTON", L"...", BS_PUSHBUTTON, kSelect);
    cmdDelete_ = child(0, L"BUTTON", L"X", BS_PUSHBUTTON, kDelete);
    // Holds the keyboard focus while no editor is open; never seen.
    txtFocus_ = child(0, L"EDIT", L"", WS_VISIBLE, kFocus);
    // It stays visible but off screen, because a hidden window cannot take the keyboard focus.
    MoveWindow(txtFocus_, -100, -100, 10, 10, FALSE);
}

bool frmPropertiesEx::IsShown() const {
    // Once the keeper is set up, and the window is not in the tab page, the keeper decides whether
    // the window is shown.
    if (keeper_ && keeper_->Initialised() && !InTab()) return keeper_->IsShown();
    return hwnd_ && IsWindowVisible(hwnd_);
}

void frmPropertiesEx::KeepPlace(MainWindowServices& main) {
    if (!keeper_) {
        keeper_ = std::make_unique<clsForm>(main, kModuleName);
        keeper_->Attach(hwnd_, &dockFrame_);
        keeper_->layoutChanged = [this] {
            // A vertical grip means the frame runs down the side; any other look puts it on top.
            frame_ = InTab() ? PropertiesFrame::Tab
                             : dockFrame_.Look() == FrameLook::VerticalGrip ? PropertiesFrame::Side : PropertiesFrame::Top;
            Layout();
        };
    }
    // In the tab page the explorer places the window, so the keeper is not initialised here.
    if (InTab()) return;
    // Beside the documents' left edge the first time it docks; a narrow column when it floats.
    const bool shown = IsShown();
    // The keeper is initialised with the window's current visibility, so it neither shows nor
    // hides the window on its own; 260 by 460 is the floating size.
    keeper_->Init(host_.Setting(L"PROPERTIES_WINDOW_DOCKABLE") != L"0", {0, {260, 460}, shown});
}

void frmPropertiesEx::Layout() {
    if (!hwnd_) return;
    RECT area{};
    GetClientRect(hwnd_, &area);
    RECT combo{};
    // The combo box's real height feeds the layout, so the tab control starts just below it.
    GetWindowRect(cmdAllControls_, &combo);
    int frameSize = 0;
    if (frame_ != PropertiesFrame::Tab) {
        const RECT content = dockFrame_.Place(area.right, area.bottom);
        // For a side frame its size is the content's left offset; for a top frame it is the
        // content's top offset.
        frameSize = frame_ == PropertiesFrame::Side ? content.left : content.top;
    }
    ShowWindow(dockFrame_.Handle(), frame_ == PropertiesFrame::Tab ? SW_HIDE : SW_SHOW);
    const PropertiesPlaces places =
        PlaceProperties(frame_, area.right, area.bottom, frameSize, combo.bottom - combo.top);
    const auto width = [](const GridRect& r) { return r.right - r.left; };
    const auto height = [](const GridRect& r) { return r.bottom - r.top; };
    MoveWindow(cmdAllControls_, places.controls.left, places.controls.top, width(places.controls), 240, TRUE);
    MoveWindow(tTab_, places.tabs.left, places.tabs.top, width(places.tabs), height(places.tabs), TRUE);
    RECT page{places.tabs.left, places.tabs.top, places.tabs.right, places.tabs.bottom};
    // With FALSE, the tab control's rectangle shrinks to its display area, and the grid fills
    // exactly that. HWND_TOP keeps the grid above the tab control.
    TabCtrl_AdjustRect(tTab_, FALSE, &page);
    SetWindowPos(grid_.Picture(), HWND_TOP, page.left, page.top, std::max(0L, page.right - page.left),
                 std::max(0L, page.bottom - page.top), 0);
    if (editorKind_ != EditorKind::None) PlaceEditor();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// ---- window modes ----

bool frmPropertiesEx::KeptPlace() const { return keeper_ && keeper_->Initialised() && !InTab(); }

void frmPropertiesEx::FillArea() {
    if (KeptPlace()) return;  // its docking place or its own frame sizes it
    // The window fills its parent's client area; this happens only when neither the keeper nor a
    // docking place sizes it.
    HWND parent = GetParent(hwnd_);
    RECT area{};
    GetClientRect(parent, &area);
    MoveWindow(hwnd_, 0, 0, area.right, area.bottom, TRUE);
}

void frmPropertiesEx::DockablePropChanged() {
    HWND page = host_.Setting(L"PROPERTIES_WINDOW_AS_TAB") != L"0" ? host_.TabPage() : nullptr;
    const bool dockable = host_.Setting(L"PROPERTIES_WINDOW_DOCKABLE") != L"0";
    // When the mode has not changed, only the keeper's dockability is updated.
    if (page == page_ && (page != nullptr) == InTab()) {
        if (KeptPlace()) keeper_->SetDockable(dockable);
        return;
    }
    // Visibility is read before any reparenting, because IsShown depends on the mode.
    const bool wasShown = IsShown();
    HideEditor();
    if (page_) {
        RemoveWindowSubclass(page_, &frmPropertiesEx::PageProcedure, 0);
        page_ = nullptr;
    }
    if (page) {
        if (KeptPlace()) {
            // Before leaving its dock, the keeper saves the position and lets go of the window, so
            // the return through keeper_->Init finds that place.
            keeper_->SaveFormPosition();
            keeper_->Leave();
            ShowWindow(hwnd_, SW_HIDE);
            host_.WindowShown(false);
        }
        // A borderless child filling the explorer's page, which then shows it with its tab.
        const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
        // The popup and frame styles are dropped so the window sits inside the page as a plain
        // child.
        SetWindowLongPtrW(hwnd_, GWL_STYLE, (style & ~(WS_POPUP | WS_THICKFRAME | WS_BORDER)) | WS_CHILD);
        SetParent(hwnd_, page);
        page_ = page;
        // The subclass lets the page's WM_SIZE resize this window.
        SetWindowSubclass(page_, &frmPropertiesEx::PageProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
        frame_ = PropertiesFrame::Tab;
        ShowWindow(hwnd_, SW_SHOW);
        // The docking area keeps nothing of it.
        HWND area = firstParent_;
        bool anyShown = false;
        for (HWND child = GetWindow(area, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            anyShown = anyShown || IsWindowVisible(child);
        // The docking area is hidden only if none of its children is still visible.
        if (!anyShown && IsWindowVisible(area)) {
            ShowWindow(area, SW_HIDE);
            host_.WindowShown(false);
        }
        FillArea();
    } else {
        ShowWindow(hwnd_, SW_HIDE);
        SetParent(hwnd_, firstParent_);
        frame_ = PropertiesFrame::Top;
        if (keeper_) {
            // Back where it floated or docked before it went into the page.
            keeper_->Init(dockable, {0, {260, 460}, wasShown});
            if (wasShown) host_.WindowShown(true);
        } else {
            if (wasShown) {
                ShowWindow(firstParent_, SW_SHOW);
                ShowWindow(hwnd_, SW_SHOW);
                host_.WindowShown(true);
            }
            FillArea();
        }
    }
    Layout();
}

void frmPropertiesEx::SetVisible() {
    // References to a surface that is gone, or no longer active, are dropped before the controls
    // list is reloaded.
    if (surface_ && (!SurfaceAlive() || !host_.IsActiveSurface(*surface_))) DropReferences();
    HideEditor();
    if (surface_) ReloadAllControls(*surface_);
    StartUpdate();
    if (InTab()) {
        host_.ShowTabPage();
        ShowWindow(hwnd_, SW_SHOW);
    } else if (KeptPlace()) {
        keeper_->ShowWindow(true);
        host_.WindowShown(true);
    } else {
        ShowWindow(firstParent_, SW_SHOW);
        FillArea();
        ShowWindow(hwnd_, SW_SHOW);
        host_.WindowShown(true);
    }
    Layout();
    FocusGrid();
}

void frmPropertiesEx::HideForm() {
    HideEditor();
    // In the tab page nothing is hidden; the explorer owns the page and its tab.
    if (InTab()) return;
    if (KeptPlace()) {
        keeper_->ShowWindow(false);
        host_.WindowShown(false);
        return;
    }
    ShowWindow(hwnd_, SW_HIDE);
    // A docking area with nothing shown in it goes too.
    bool anyShown = false;
    for (HWND child = GetWindow(firstParent_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        anyShown = anyShown || IsWindowVisible(child);
    if (!anyShown) ShowWindow(firstParent_, SW_HIDE);
    host_.WindowShown(false);
}

void frmPropertiesEx::SelectTab(Tab tab) {
    HideEditor();
    tab_ = tab;
    // The tab control is updated only when it shows another tab, which keeps it in step when code
    // calls this.
    if (TabCtrl_GetCurSel(tTab_) != static_cast<int>(tab)) TabCtrl_SetCurSel(tTab_, static_cast<int>(tab));
    // The rows of the previous tab are cleared at once, so they are not shown under the new tab.
    grid_.SetRows(0);
    grid_.Refresh();
    StartUpdate();
}

// ---- messages ----

LRESULT CALLBACK frmPropertiesEx::PageProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
    // The page is sized by the explorer: the window fills it.
    if (message == WM_SIZE) {
        auto* properties = reinterpret_cast<frmPropertiesEx*>(self);
        // The page is resized only while this window is still its child; after the window moves
        // back, page sizes are ignored.
        if (properties->hwnd_ && GetParent(properties->hwnd_) == window)
            MoveWindow(properties->hwnd_, 0, 0, LOWORD(l), HIWORD(l), TRUE);
    }
    return DefSubclassProc(window, message, w, l);
}

LRESULT CALLBACK frmPropertiesEx::EditorProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
    auto* properties = reinterpret_cast<frmPropertiesEx*>(self);
    // WM_NCDESTROY is the last message the editor gets, so the marker property is removed here.
    if (message == WM_NCDESTROY) RemovePropW(window, kKeepsFunctionKeys);
    return GuardedMessage(
        kModuleName, [&] { return properties->OnEditorMessage(window, message, w, l); },
        [&] { return DefSubclassProc(window, message, w, l); });
}

LRESULT frmPropertiesEx::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE:
        Layout();
        return 0;
    case WM_SETFOCUS:
        FocusGrid();
        return 0;
    case WM_TIMER:
        if (w == kUpdateTimer) OnUpdateTimer();
        return 0;
    case WM_COMMAND: {
        const int id = LOWORD(w), code = HIWORD(w);
        switch (id) {
        case kControls:
            // filling_ is set while the list is filled in code, so those notifications are not
            // taken as choices.
            if (code == CBN_SELCHANGE && !filling_)
                ChooseControlEntry(static_cast<int>(SendMessageW(cmdAllControls_, CB_GETCURSEL, 0, 0)));
            break;
        case kText:
            if (code == EN_CHANGE && !filling_) editDirty_ = true;
            // The commit is posted rather than run here. The kCommitOnLeave handler checks the
            // focus again, so focus that has come back to the text box by then cancels it.
            if (code == EN_KILLFOCUS && editDirty_) PostMessageW(hwnd_, kCommitOnLeave, 0, 0);
            break;
        case kList:
            if (filling_) break;
            // A change while the list is dropped waits for the close-up; a change while it is
            // closed, made with the keyboard, applies at once.
            if (code == CBN_SELCHANGE && !SendMessageW(lblCombo_, CB_GETDROPPEDSTATE, 0, 0))
                PostMessageW(hwnd_, kApplyList, 0, 0);
            if (code == CBN_CLOSEUP) PostMessageW(hwnd_, kApplyList, 0, 0);
            break;
        case kSelect:
            if (code == BN_CLICKED) PressSelect();
            break;
        case kDelete:
            if (code == BN_CLICKED) PressDelete();
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(l);
        if (!header) return 0;
        if (header->hwndFrom == tTab_ && header->code == TCN_SELCHANGE) {
            SelectTab(TabCtrl_GetCurSel(tTab_) == 1 ? Tab::Events : Tab::Properties);
            return 0;
        }
        if (header->hwndFrom == TabCtrl_GetToolTips(tTab_) && header->code == TTN_GETDISPINFOW) {
            auto* tip = reinterpret_cast<NMTTDISPINFOW*>(l);
            // idFrom is checked against the table's two entries before the tip text is read from
            // it.
            if (header->idFrom < 2) tip->lpszText = const_cast<LPWSTR>(kTabPages[header->idFrom].tip);
            return 0;
        }
        return 0;
    }
    case kCommitOnLeave:
        if (editorKind_ == EditorKind::Text && editDirty_ && GetFocus() != lblText_) CommitOnLeave(grid_.GetSelectedRow());
        return 0;
    case kApplyList:
        // A list pick is applied only if the selection differs from the one the list had when it
        // opened.
        if (editorKind_ == EditorKind::List &&
            static_cast<int>(SendMessageW(lblCombo_, CB_GETCURSEL, 0, 0)) != listChosenAtOpen_)
            ApplyEdit();
        return 0;
    case kRefreshValues:
        // A stale controls list is rebuilt before the values are read again.
        if (listStale_) SyncControlsList();
        RefreshValues();
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd_, kUpdateTimer);
        // Clearing the pending flag keeps later code from waiting on a timer that no longer
        // exists.
        updatePending_ = false;
        return 0;
    default:
        return DefWindowProcW(hwnd_, message, w, l);
    }
}
