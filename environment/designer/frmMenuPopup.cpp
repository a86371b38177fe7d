/*
 * Shows one drop-down of the designed menu as a popup that never activates. Create measures the
 * sub-menu with the given font on a screen DC, sizes it and lays out its items, then shows the
 * window at a screen point. While the bar tracks, MouseMove moves the selection to the item under
 * the mouse and may build a nested drop-down, which the caller then owns. Paint draws each item
 * from its flags: separators, the navy band of the selected item, captions, and the sub-menu and
 * check pictures.
 */
#include "designer/frmMenuPopup.h"

#include "designer/MenuDrawing.h"
#include "designer/MenuPictures.h"
#include "designer/MenuPopups.h"
#include "quil/QuilOwners.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonDesignedMenuPopup";
constexpr COLORREF kNavy = RGB(0, 0, 128);

bool RegisterPopupClass() {
    // The class is registered once per process. A failed registration is remembered as well, so
    // every later Create returns false without trying again.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &frmMenuPopup::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

}  // namespace

frmMenuPopup::frmMenuPopup(clsMenuItem& holder, int number, MenuPopups& popups, HFONT font)
    : holder_(holder), number_(number), key_(DropDownKey(holder, number)), popups_(popups), font_(font) {}

frmMenuPopup::~frmMenuPopup() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool frmMenuPopup::Create(HWND owner, POINT screen) {
    if (!holder_.SubMenu || !RegisterPopupClass()) return false;
    {
        QuilWindowDC measure(nullptr);
        QuilSelection chosen(measure.Get(), font_);
        textHeight_ = MenuTextHeight(measure.Get());
        size_ = ResizeToFit(Menu(), textHeight_, CharacterWidthsOf(measure.Get()), GetDeviceCaps(measure.Get(), LOGPIXELSX),
                            GetDeviceCaps(measure.Get(), LOGPIXELSY));
    }
    // Stops before LayOutDropDown when the measured width is 0 or less.
    if (size_.width <= 0) return false;
    // This layout sets each item's yStart, which both Paint and DropDownItemAt depend on.
    LayOutDropDown(Menu(), textHeight_);
    owner_ = owner;
    // WS_EX_NOACTIVATE, SW_SHOWNOACTIVATE and the MA_NOACTIVATE reply below together keep
    // activation with the bar's window.
    if (!CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, nullptr, WS_POPUP, screen.x, screen.y, size_.width,
                         size_.height, owner, nullptr, GetModuleHandleW(nullptr), this))
        return false;
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
    return true;
}

// Returns the first selected item, or null when none is selected.
clsMenuItem* frmMenuPopup::SelectedItem() const {
    for (const auto& item : Menu().SubItems)
        if (item->Selected) return item.get();
    return nullptr;
}

void frmMenuPopup::Redraw() {
    if (!hwnd_) return;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
}

std::unique_ptr<frmMenuPopup> frmMenuPopup::MouseMove(int x, int y) {
    clsMenuItem* hit = DropDownItemAt(Menu(), size_.width, x, y);
    if (!hit) return nullptr;
    bool changed = false;
    // A separator never becomes selected, but the loop below still clears the others. Moving over
    // a separator therefore leaves nothing selected.
    if (!hit->IsSeparator() && !hit->Selected) {
        hit->Selected = true;
        changed = true;
    }
    // Keeps at most one item selected: every other selected item goes through popups_.Deselect,
    // and any change causes a single repaint.
    for (auto& item : Menu().SubItems) {
        if (item.get() == hit || !item->Selected) continue;
        popups_.Deselect(*item);
        changed = true;
    }
    if (changed) Redraw();
    // A grayed item is highlighted but opens nothing. Nothing opens either when the item has no
    // sub-menu or its drop-down is already showing.
    if (hit->IsSeparator() || hit->Grayed || !hit->SubMenu || popups_.Showing(*hit)) return nullptr;
    auto nested = std::make_unique<frmMenuPopup>(*hit, NestedDropDownNumber(number_), popups_, font_);
    // The point is in this drop-down's client pixels, so it is converted to screen coordinates,
    // which Create expects.
    const MenuPoint place = NestedDropDownPoint(*hit, size_.width);
    POINT at{place.x, place.y};
    ClientToScreen(hwnd_, &at);
    // When the nested drop-down cannot be created, the unique_ptr destroys it on return.
    if (!nested->Create(owner_, at)) return nullptr;
    return nested;
}

void frmMenuPopup::Paint(HDC dc) {
    RECT area{0, 0, size_.width, size_.height};
    FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
    QuilSelection chosen(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    for (const auto& item : Menu().SubItems) {
        const int y = item->yStart;
        if (item->IsSeparator()) {
            // Draws a grey line over a white one at mid text height. For example, a yStart of 40
            // with a text height of 16 gives lines at 48 and 49.
            const int line = y + textHeight_ / 2;
            FillBand(dc, MenuBand{2, line, size_.width - 4, line + 1}, RGB(128, 128, 128));
            FillBand(dc, MenuBand{2, line + 1, size_.width - 4, line + 2}, RGB(255, 255, 255));
            continue;
        }
        const bool selected = item->Selected;
        if (selected) FillBand(dc, DropDownBand(*item, size_.width, textHeight_), kNavy);
        // Grayed text stays grey even when selected. Otherwise a selected item is white on the
        // navy band and the rest are black.
        SetTextColor(dc, item->Grayed ? GetSysColor(COLOR_GRAYTEXT) : selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        // Captions start at x 16, leaving room for the check picture at x 7. The sub-menu arrow
        // sits 12 pixels from the right edge.
        DrawCaption(dc, item->Text, 16, y + 1);
        if (item->SubMenu) DrawMenuPicture(dc, selected ? L"SUBMENUSELECTED" : L"SUBMENU", size_.width - 12, y + 4);
        if (item->Checked) DrawMenuPicture(dc, selected ? L"CHECKMENUSELECTED" : L"CHECKMENU", 7, y + 4);
    }
}

LRESULT frmMenuPopup::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        // Choosing happens on the bar, which holds the mouse while its menus are open.
        MessageBeep(MB_OK);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
