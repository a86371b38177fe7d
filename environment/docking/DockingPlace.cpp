/*
 * Manages a child window of the main window along one edge, holding one docked tool window beside
 * a slider that the user drags to resize the place. Dock restyles and reparents a window into it,
 * remembering its old style and owner; Undock restores them. Slider drags show a bar while moving
 * and apply the new size only on release, subject to SizeAccepted. Callbacks tell the owner when a
 * window is docked, undocked or the place resized.
 */
#include "docking/DockingPlace.h"

#include <windowsx.h>

namespace {

constexpr wchar_t kClassName[] = L"QuillonDockingPlace";

// The style bits a docked window loses: its border, its sizing frame, its minimise and
// maximise boxes, and being a top-level window; it gains being a child.
constexpr LONG_PTR kDockedRemoved = 0x00870000 | WS_POPUP;

}  // namespace

DockingPlace::DockingPlace(DockSide side, int size) : side_(side), size_(size) {}

DockingPlace::~DockingPlace() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool DockingPlace::Create(HWND mainWindow) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DockingPlace::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        registered = RegisterClassW(&windowClass) != 0;
    }
    return CreateWindowExW(0, kClassName, nullptr, WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, mainWindow, nullptr,
                           GetModuleHandleW(nullptr), this) != nullptr;
}

void DockingPlace::Dock(HWND window) {
    if (docked_ || !window || !hwnd_) return;
    docked_ = window;
    formerStyle_ = GetWindowLongPtrW(window, GWL_STYLE);
    // The owner is remembered only for a top-level window, since Undock restores ownership only in
    // that case.
    formerOwner_ = (formerStyle_ & WS_CHILD) ? nullptr : GetWindow(window, GW_OWNER);
    SetWindowLongPtrW(window, GWL_STYLE, (formerStyle_ & ~kDockedRemoved) | WS_CHILD);
    if (GetParent(window) != hwnd_) SetParent(window, hwnd_);
    // SWP_FRAMECHANGED makes the removed border and caption take effect immediately.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ResizeDocked();
    if (docked) docked(window);
}

void DockingPlace::Undock() {
    if (!docked_) return;
    HWND window = docked_;
    RECT place{};
    // The screen rectangle is read while still docked, so the window floats exactly where it was
    // seen.
    GetWindowRect(window, &place);
    const bool visible = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
    docked_ = nullptr;
    if (!(formerStyle_ & WS_CHILD)) {
        // Back to a top-level window of its owner's.
        SetWindowLongPtrW(window, GWL_STYLE, (formerStyle_ & ~WS_VISIBLE) | (visible ? WS_VISIBLE : 0));
        SetParent(window, nullptr);
        // GWLP_HWNDPARENT on a top-level window sets its owner, restoring the one saved by Dock.
        SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(formerOwner_));
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, (formerStyle_ & ~WS_VISIBLE) | (visible ? WS_VISIBLE : 0));
    }
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    EnableWindow(window, TRUE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (undocked) undocked(window);
}

bool DockingPlace::SetSize(int size) {
    // Sizes of zero or less are refused even when SizeAccepted allows any size.
    if (!SizeAccepted(size, MainExtent(), maxSizeRatio_, slider_) || size <= 0) return false;
    size_ = size;
    return true;
}

void DockingPlace::SetInLoading(bool loading) {
    inLoading_ = loading;
    // Layout is held while loading and done once when loading ends.
    if (!loading) ResizeDocked();
}

RECT DockingPlace::LandingZone() const {
    RECT zone{};
    if (hwnd_ && IsWindowVisible(hwnd_)) GetWindowRect(hwnd_, &zone);
    else if (hiddenLandingZone) zone = hiddenLandingZone();
    return zone;
}

int DockingPlace::MainExtent() const {
    HWND main = hwnd_ ? GetParent(hwnd_) : nullptr;
    if (!main) return 0;
    RECT client{};
    GetClientRect(main, &client);
    // The client rectangle starts at 0, so right and bottom are the width and height.
    return SizedByWidth(side_) ? client.right : client.bottom;
}

void DockingPlace::ResizeDocked() {
    // Nothing moves before the window exists or while loading.
    if (!hwnd_ || inLoading_) return;
    RECT area{};
    GetClientRect(hwnd_, &area);
    const RECT place = DockedWindowRect(side_, area.right, area.bottom, slider_);
    // What lies here fills the place beside the slider: the docked window, or a tool window
    // made here that nobody docked yet.
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        MoveWindow(child, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

bool DockingPlace::OnSlider(POINT client) const {
    RECT area{};
    GetClientRect(hwnd_, &area);
    const RECT slider = SliderRect(side_, area.right, area.bottom, slider_);
    return PtInRect(&slider, client) != FALSE;
}

void DockingPlace::Paint(HDC dc) {
    RECT area{};
    GetClientRect(hwnd_, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_APPWORKSPACE));
    RECT slider = SliderRect(side_, area.right, area.bottom, slider_);
    FillRect(dc, &slider, GetSysColorBrush(COLOR_BTNFACE));
    // A raised edge tells the slider from the window beside it.
    DrawEdge(dc, &slider, EDGE_RAISED, SizedByWidth(side_) ? (BF_LEFT | BF_RIGHT) : (BF_TOP | BF_BOTTOM));
}

void DockingPlace::EndDrag(bool apply) {
    if (!dragging_) return;
    dragging_ = false;
    bar_.Hide();
    if (GetCapture() == hwnd_) ReleaseCapture();
    if (!apply) return;
    POINT now{};
    GetCursorPos(&now);
    const int size = DraggedSize(side_, sizeAtStart_, dragStart_, now);
    if (size == size_ || !SetSize(size)) return;
    if (resized) resized();
    ResizeDocked();
}

LRESULT DockingPlace::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SIZE:
        ResizeDocked();
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_SETCURSOR: {
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(hwnd_, &at);
        // Only the place's own area shows the sizing cursor; over a docked child w names that
        // child instead.
        if (reinterpret_cast<HWND>(w) == hwnd_ && OnSlider(at)) {
            SetCursor(LoadCursorW(nullptr, SizedByWidth(side_) ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
        break;
    }
    case WM_LBUTTONDOWN: {
        const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (!OnSlider(at)) break;
        dragging_ = true;
        GetCursorPos(&dragStart_);
        // The size and cursor at the press are kept so EndDrag can measure the whole drag from
        // them.
        sizeAtStart_ = size_;
        SetCapture(hwnd_);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_) {
            POINT now{};
            GetCursorPos(&now);
            RECT place{};
            GetWindowRect(hwnd_, &place);
            // During the drag only the bar moves; the place keeps its size until release.
            bar_.Show(SliderBar(side_, place, now), 0);
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (dragging_) {
            EndDrag(true);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing capture to another window cancels the drag without changing the size.
        if (dragging_ && reinterpret_cast<HWND>(l) != hwnd_) EndDrag(false);
        break;
    case WM_PARENTNOTIFY:
        // A docked window destroyed by its owner is docked no more.
        if (LOWORD(w) == WM_DESTROY && reinterpret_cast<HWND>(l) == docked_) docked_ = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
