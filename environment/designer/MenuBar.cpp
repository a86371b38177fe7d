/*
 * Runs the designed menu's bar window. It lays out and paints the top-level items. While the left
 * button is down it holds the mouse capture and sends each press, move and release either to
 * Track, when on the bar, or to the open drop-down under the pointer. Track keeps at most one bar
 * item selected and opens its drop-down, and popups_ holds every open drop-down. Choose ends
 * tracking and closes everything before it reports the click through MenuClick.
 */
#include "designer/MenuBar.h"

#include <windowsx.h>

#include "designer/MenuDrawing.h"
#include "designer/MenuLayout.h"
#include "designer/frmMenuPopup.h"
#include "quil/QuilOwners.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonDesignedMenuBar";
constexpr COLORREF kNavy = RGB(0, 0, 128);

HFONT BarFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

}  // namespace

MenuBar::~MenuBar() {
    popups_.CloseAll();
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool MenuBar::Create(HWND parent) {
    // The class is registered on the first call that succeeds; a failed registration is tried
    // again on the next Create.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &MenuBar::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        registered = RegisterClassW(&windowClass) != 0;
    }
    return CreateWindowExW(0, kClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                           GetModuleHandleW(nullptr), this) != nullptr;
}

void MenuBar::AddItem(long parentId, const std::wstring& text, long id, long flags) {
    m_menu.AddItem(parentId, text, id, flags);
    // Every addition lays out the whole bar again, so xStart and xEnd are current for the hit
    // tests before the next paint.
    LayOut();
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void MenuBar::RemoveMenu() {
    EndTracking();
    // The drop-downs close before the items are cleared, since they show those items.
    popups_.CloseAll();
    m_menu.SubItems.clear();
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

int MenuBar::TextHeight() const {
    // Measured once, on a screen DC with the bar's font, and cached; 0 means not measured yet.
    if (!textHeight_) {
        QuilWindowDC measure(nullptr);
        QuilSelection chosen(measure.Get(), BarFont());
        textHeight_ = MenuTextHeight(measure.Get());
    }
    return textHeight_;
}

// For example, a text height of 16 gives a bar 21 pixels high.
int MenuBar::MenuHeight() const { return m_menu.SubItems.empty() ? 0 : TextHeight() + 5; }

void MenuBar::LayOut() {
    QuilWindowDC measure(nullptr);
    QuilSelection chosen(measure.Get(), BarFont());
    LayOutBar(m_menu, CharacterWidthsOf(measure.Get()));
}

void MenuBar::Paint(HDC dc) {
    RECT area;
    GetClientRect(hwnd_, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_MENU));
    QuilSelection chosen(dc, BarFont());
    SetBkMode(dc, TRANSPARENT);
    LayOutBar(m_menu, CharacterWidthsOf(dc));
    for (const auto& item : m_menu.SubItems) {
        if (item->Selected) FillBand(dc, BarBand(*item, TextHeight()), kNavy);
        // Grayed wins over selected: a grayed item that is selected keeps gray text on the navy
        // band.
        SetTextColor(dc, item->Grayed ? GetSysColor(COLOR_GRAYTEXT) : item->Selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
        DrawCaption(dc, item->Text, item->xStart, 2);
    }
}

void MenuBar::Track(int x) {
    // An x off every item (-1, -100) finds nothing, so every item is deselected and
    // CloseAllBut(null) closes every drop-down.
    clsMenuItem* hit = BarItemAt(m_menu, x);
    bool changed = false;
    for (auto& item : m_menu.SubItems) {
        if (item.get() == hit) {
            if (!item->Selected) changed = item->Selected = true;
        } else if (item->Selected) {
            popups_.Deselect(*item);
            changed = true;
        }
    }
    popups_.CloseAllBut(hit);
    if (changed && hwnd_) {
        InvalidateRect(hwnd_, nullptr, TRUE);
        UpdateWindow(hwnd_);
    }
    // A drop-down opens only for a hit item that has a sub-menu and is not grayed, and only when
    // none is open. After CloseAllBut, any drop-down left belongs to hit, so one that is already
    // open stays as it is.
    if (!hit || !popups_.Empty() || !hit->SubMenu || hit->Grayed || !hwnd_) return;
    auto popup = std::make_unique<frmMenuPopup>(*hit, kBarDropDownNumber, popups_, BarFont());
    const MenuPoint place = BarDropDownPoint(*hit, TextHeight());
    POINT at{place.x, place.y};
    ClientToScreen(hwnd_, &at);
    // Only a drop-down whose window was created is kept.
    if (popup->Create(hwnd_, at)) popups_.Add(std::move(popup));
}

void MenuBar::EndTracking() {
    if (!tracking_) return;
    tracking_ = false;  // before the capture goes: losing it must not close twice
    if (hwnd_ && GetCapture() == hwnd_) ReleaseCapture();
}

void MenuBar::OnPress(POINT point) {
    // The first press takes the capture, so moves and the release arrive even when they fall off
    // the bar.
    if (!tracking_) {
        tracking_ = true;
        if (hwnd_) SetCapture(hwnd_);
    }
    OnMove(point);
}

void MenuBar::OnMove(POINT point) {
    // Without tracking, a move only clears the selection: hovering highlights nothing.
    if (!tracking_) {
        Track(-1);
        return;
    }
    if (OnBar(point)) {
        Track(point.x);
        return;
    }
    POINT screen = point;
    ClientToScreen(hwnd_, &screen);
    // Off the bar, the move goes to the newest drop-down under the pointer, else to the newest one
    // open. That drop-down may hand back a nested one it opened, which is then kept.
    frmMenuPopup* popup = popups_.At(screen);
    if (!popup) popup = popups_.Last();
    if (!popup) return;
    POINT inside = screen;
    ScreenToClient(popup->Handle(), &inside);
    if (auto opened = popup->MouseMove(inside.x, inside.y)) popups_.Add(std::move(opened));
}

void MenuBar::OnRelease(POINT point) {
    if (!tracking_) return;
    if (OnBar(point)) {
        Track(point.x);
        // An item on the bar without a sub-menu is a command of its own, as in the program.
        if (const clsMenuItem* hit = BarItemAt(m_menu, point.x); hit && !hit->SubMenu && !hit->IsSeparator()) Choose(*hit);
        return;
    }
    POINT screen = point;
    ClientToScreen(hwnd_, &screen);
    if (frmMenuPopup* popup = popups_.At(screen)) {
        const clsMenuItem* item = popup->SelectedItem();
        // A release on a separator or on an item with a sub-menu leaves tracking on and the menus
        // open.
        if (item && !item->IsSeparator() && !item->SubMenu) Choose(*item);
        return;
    }
    // A release on neither the bar nor a drop-down closes everything.
    EndTracking();
    Track(-1);
}

void MenuBar::Choose(const clsMenuItem& item) {
    // Text, id and state are copied first, because Track(-100) closes the drop-downs that show the
    // item.
    const std::wstring text = item.Text;
    const long id = item.id;
    const bool report = !item.Grayed;
    EndTracking();
    Track(-100);
    // Last: the handler may close the document this bar lies on.
    if (report && MenuClick) MenuClick(text, id);
}

LRESULT MenuBar::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        OnPress(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        return 0;
    case WM_MOUSEMOVE:
        OnMove(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        return 0;
    case WM_LBUTTONUP:
        OnRelease(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse (a click elsewhere, a dialog): the menus close.
        if (tracking_ && reinterpret_cast<HWND>(l) != hwnd_) {
            tracking_ = false;
            Track(-1);
        }
        return 0;
    case WM_DESTROY:
        tracking_ = false;
        // The drop-downs close while the bar's window still exists.
        popups_.CloseAll();
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
