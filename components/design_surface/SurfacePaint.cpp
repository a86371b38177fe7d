// Painting: the composed form picture scaled by the zoom into a back buffer, the selection
// handles and the rubber band over it, then the buffer to the screen in one copy (no
// flicker). Only what changed is composed and shown again, and only where it can be seen:
// the form document window sizes the surface to the whole form and scrolls it inside a
// smaller window, so most of a large form lies outside what its ancestors let show. The
// runtime's controls there are made when they come near the view, or earlier, a few at a
// time, while the surface is idle.
#include <algorithm>
#include <chrono>
#include <climits>

#include "SurfaceWindow.h"

namespace corvane {
namespace {

RECT ToRECT(const Rect& rect) { return RECT{rect.left, rect.top, rect.right, rect.bottom}; }

int CeilDiv(int value, int by) { return value >= 0 ? (value + by - 1) / by : -((-value) / by); }

// How far past the view, in form pixels, controls are made first once the paint is on the
// screen: a few lines of scrolling show what is already made.
constexpr int kMakeAhead = 32;

// How long one chunk of making controls ahead may hold the thread, checked after each
// control (the runtime makes most in a millisecond or two; a frame at 60 Hz is 16.7 ms)...
constexpr auto kMakeAheadChunk = std::chrono::milliseconds(7);
// ...and how soon the next chunk comes when input or a paint went first.
constexpr UINT kMakeAheadPause = 5;

bool InputOrPaintWaiting() { return HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0; }

Rect FromRECT(const RECT& rect) { return Rect{rect.left, rect.top, rect.right, rect.bottom}; }

Rect Intersection(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace

void SurfaceWindow::OnPaint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window_, &paint);
    if (dc) {
        // What lies outside the view is validated unpainted: moving the surface into view
        // exposes it again.
        const Rect shown = ShownArea();
        const Rect area = Intersection(FromRECT(paint.rcPaint), shown);
        if (!area.Empty()) PaintArea(dc, RECT{area.left, area.top, area.right, area.bottom}, shown);
    }
    EndPaint(window_, &paint);
    painted_ = true;
    ScheduleMakeAhead();
}

Rect SurfaceWindow::FormArea(const Rect& windowArea) const {
    return Rect{ToForm(windowArea.left, zoom_), ToForm(windowArea.top, zoom_), CeilDiv(windowArea.right, zoom_),
                CeilDiv(windowArea.bottom, zoom_)};
}

Rect SurfaceWindow::MakeAheadLimit(const Rect& formView) const {
    if (makeControlsWhenIdle) return Rect{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    return formView.Empty() ? Rect{} : Inflate(formView, kMakeAhead);
}

void SurfaceWindow::ScheduleMakeAhead() {
    if (makeAheadScheduled_ || !painted_ || !window_) return;
    const Rect view = FormArea(ShownArea());
    const Rect limit = MakeAheadLimit(view);
    if (limit.Empty() || !live_.LeftToMake(limit)) return;
    // A posted message comes before input and paints: it is posted only when neither waits.
    if (InputOrPaintWaiting())
        makeAheadScheduled_ = SetTimer(window_, kMakeAheadTimer, kMakeAheadPause, nullptr) != 0;
    else
        makeAheadScheduled_ = PostMessageA(window_, kMakeAheadMessage, 0, 0) != FALSE;
}

void SurfaceWindow::MakeAhead() {
    makeAheadScheduled_ = false;
    KillTimer(window_, kMakeAheadTimer);
    if (!InputOrPaintWaiting()) {
        const auto until = std::chrono::steady_clock::now() + kMakeAheadChunk;
        const Rect view = FormArea(ShownArea());
        const Rect limit = MakeAheadLimit(view);
        DirtyAreas dirty;
        if (!limit.Empty() && live_.MakeNearest(view, limit, until, dirty) > 0) ShowMade(dirty, Rect{});
    }
    ScheduleMakeAhead();
}

Rect SurfaceWindow::ShownArea() const {
    RECT client{};
    GetClientRect(window_, &client);
    Rect shown = FromRECT(client);
    // A child shows only within its parent's client area, and that parent within its own.
    for (HWND child = window_; GetWindowLongPtrA(child, GWL_STYLE) & WS_CHILD;) {
        const HWND parent = GetParent(child);
        if (!parent) break;
        RECT inside{};
        GetClientRect(parent, &inside);
        MapWindowPoints(parent, window_, reinterpret_cast<POINT*>(&inside), 2);
        shown = Intersection(shown, FromRECT(inside));
        child = parent;
    }
    return shown.Empty() ? Rect{} : shown;
}

void SurfaceWindow::MakeControlsNear(const Rect& windowArea, int margin, const Rect& painting) {
    if (windowArea.Empty()) return;
    DirtyAreas dirty;
    if (live_.MakeWithin(Inflate(FormArea(windowArea), margin), dirty) == 0) return;
    ShowMade(dirty, painting);
}

void SurfaceWindow::ShowMade(const DirtyAreas& dirty, const Rect& painting) {
    // Where they lie is composed again before it is shown. A picture reaching into the
    // view outside the area being painted (a control made ahead that draws past its
    // rectangle) is shown again too.
    const Rect shown = ShownArea();
    for (const Rect& area : dirty) {
        canvas_.Invalidate(area);
        const Rect seen = Intersection(ToWindow(area, zoom_), shown);
        if (seen.Empty() || (!painting.Empty() && Encloses(painting, seen))) continue;
        const RECT again = ToRECT(seen);
        InvalidateRect(window_, &again, FALSE);
    }
}

void SurfaceWindow::ComposeCanvas(const Rect& formArea) {
    if (!canvas_.NeedsCompose()) return;
    CanvasGrid grid;
    grid.x = std::max(1, gridX_ / zoom_);
    grid.y = std::max(1, gridY_ / zoom_);
    grid.shown = showGrid_;
    canvas_.Compose(live_, grid, formWidth_, formHeight_, formArea);
}

void SurfaceWindow::PaintArea(HDC target, const RECT& area, const Rect& ready) {
    if (area.right <= area.left || area.bottom <= area.top) return;
    MakeControlsNear(ready, 0, FromRECT(area));
    const int left = ToForm(area.left, zoom_), top = ToForm(area.top, zoom_);
    const int right = CeilDiv(area.right, zoom_), bottom = CeilDiv(area.bottom, zoom_);
    ComposeCanvas(Rect{left, top, right, bottom});
    // The back buffer holds the painted area only: a whole large form at zoom 4 would
    // take hundreds of megabytes.
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (!EnsureBackBuffer(width, height)) return;
    SetViewportOrgEx(backDc_, -area.left, -area.top, nullptr);
    SetStretchBltMode(backDc_, COLORONCOLOR);
    StretchBlt(backDc_, left * zoom_, top * zoom_, (right - left) * zoom_, (bottom - top) * zoom_, canvas_.Dc(), left,
               top, right - left, bottom - top, SRCCOPY);
    DrawOverlays(backDc_, area);
    SetViewportOrgEx(backDc_, 0, 0, nullptr);
    BitBlt(target, area.left, area.top, width, height, backDc_, 0, 0, SRCCOPY);
}

void SurfaceWindow::DrawOverlays(HDC dc, const RECT& area) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    const HBRUSH solid = GetSysColorBrush(COLOR_WINDOWTEXT);
    const HBRUSH hollow = GetSysColorBrush(COLOR_WINDOW);
    bool first = true;
    for (const ControlId id : document_.Selection()) {
        const LiveControl* live = live_.Find(id);
        if (!live) continue;
        const Rect drawn = ToWindow(live->rect, zoom_);
        for (int h = 0; h < kHandleCount; ++h) {
            RECT square = ToRECT(HandleRect(drawn, static_cast<Handle>(h)));
            // The control selected first, the reference for aligning and sizing, has solid
            // handles; the others hollow ones.
            if (first) {
                FillRect(dc, &square, solid);
            } else {
                FillRect(dc, &square, hollow);
                FrameRect(dc, &square, solid);
            }
        }
        first = false;
    }
    if (const std::optional<Rect> band = gestures_.Band()) {
        RECT frame = ToRECT(ToWindow(*band, zoom_));
        if (frame.right == frame.left) ++frame.right;
        if (frame.bottom == frame.top) ++frame.bottom;
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        DrawFocusRect(dc, &frame);
    }
    RestoreDC(dc, saved);
}

bool SurfaceWindow::EnsureBackBuffer(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (backDc_ && width <= backWidth_ && height <= backHeight_) return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(width, backWidth_);
    info.bmiHeader.biHeight = -std::max(height, backHeight_);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    if (!backDc_) {
        backDc_ = CreateCompatibleDC(nullptr);
        backPrevious_ = SelectObject(backDc_, bitmap);
    } else {
        SelectObject(backDc_, bitmap);
        DeleteObject(backBitmap_);
    }
    backBitmap_ = bitmap;
    backWidth_ = info.bmiHeader.biWidth;
    backHeight_ = -info.bmiHeader.biHeight;
    return true;
}

void SurfaceWindow::ResizeCanvas() {
    if (!window_) return;
    RECT client{};
    GetClientRect(window_, &client);
    canvas_.Resize(CeilDiv(client.right, zoom_), CeilDiv(client.bottom, zoom_));
    InvalidateRect(window_, nullptr, FALSE);
}

void SurfaceWindow::InvalidateForm(const Rect& area) {
    canvas_.Invalidate(area);
    if (!window_) return;
    // The handles of a control lie just outside it.
    RECT shown = ToRECT(Inflate(ToWindow(area, zoom_), kHandleSize + 1));
    InvalidateRect(window_, &shown, FALSE);
}

void SurfaceWindow::InvalidateAll() {
    canvas_.InvalidateAll();
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

std::vector<Rect> SurfaceWindow::OverlayAreas() const {
    std::vector<Rect> areas;
    for (const ControlId id : document_.Selection())
        if (const LiveControl* live = live_.Find(id)) areas.push_back(Inflate(ToWindow(live->rect, zoom_), kHandleSize + 1));
    if (const std::optional<Rect> band = gestures_.Band()) areas.push_back(Inflate(ToWindow(*band, zoom_), 2));
    return areas;
}

void SurfaceWindow::RefreshOverlays() {
    std::vector<Rect> now = OverlayAreas();
    if (now == overlays_) return;
    if (window_) {
        for (const std::vector<Rect>* list : {&overlays_, &now})
            for (const Rect& area : *list) {
                const RECT shown = ToRECT(area);
                InvalidateRect(window_, &shown, FALSE);
            }
    }
    overlays_ = std::move(now);
}

}  // namespace corvane
