/*
 * Draws a drag's outline as a topmost popup window painted with a dark brush and clipped by a
 * window region to a ring of the given thickness. It draws the whole rectangle instead when the
 * thickness is 0 or the rectangle is too small for a ring. The window is made on the first Show,
 * moved and reshaped on later calls, and hidden by Hide.
 */
#include "docking/DragOutline.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonDragOutline";
constexpr COLORREF kOutlineColour = RGB(0x20, 0x20, 0x20);

HWND CreateOutlineWindow() {
    // The class is registered once per process. A failed registration leaves the flag false, so
    // the next call tries again. The brush is static so it lives as long as the class uses it.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        static QuilBrush brush(CreateSolidBrush(kOutlineColour));
        windowClass.hbrBackground = brush.Get();
        windowClass.lpszClassName = kClassName;
        registered = RegisterClassW(&windowClass) != 0;
    }
    // Never activated and never hit: the mouse keeps going to the window that drags.
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, kClassName,
                           nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

void DragOutline::Show(const RECT& place, int thickness) {
    if (!window_) window_.Reset(CreateOutlineWindow());
    if (!window_) return;
    const int width = place.right - place.left, height = place.bottom - place.top;
    // An empty or inverted rectangle hides the outline rather than showing nothing at a stale
    // place.
    if (width <= 0 || height <= 0) {
        Hide();
        return;
    }
    // The region is rebuilt only when the size or thickness changes; a pure move keeps the old
    // region.
    const bool sameShape = thickness == thickness_ && width == place_.right - place_.left &&
                           height == place_.bottom - place_.top;
    place_ = place;
    thickness_ = thickness;
    if (!sameShape) {
        HRGN shape = nullptr;
        // With thickness 3 and a 100×40 rectangle, the region is the full 100×40 minus the inner
        // 3..97 by 3..37 part, which leaves a 3-pixel ring. With thickness 0, or 20 against a
        // height of 40, the region stays null and the whole rectangle shows.
        if (thickness > 0 && width > 2 * thickness && height > 2 * thickness) {
            shape = CreateRectRgn(0, 0, width, height);
            QuilRegion inner(CreateRectRgn(thickness, thickness, width - thickness, height - thickness));
            CombineRgn(shape, shape, inner.Get(), RGN_DIFF);
        }
        SetWindowRgn(window_.Get(), shape, FALSE);  // the window owns the region from here
    }
    SetWindowPos(window_.Get(), HWND_TOPMOST, place.left, place.top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void DragOutline::Hide() {
    if (window_) ShowWindow(window_.Get(), SW_HIDE);
}
