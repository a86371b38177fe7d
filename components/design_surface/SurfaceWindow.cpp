// The surface's window: its class, its procedure (one line per message, each handed to a
// typed handler), and its settings.
#include "SurfaceWindow.h"

#include <windowsx.h>

namespace corvane {
namespace {

constexpr char kSurfaceClass[] = "QuillonDesignSurface";

}  // namespace

// Window class name shared by the one-time registration in Create and the CreateWindowExA call
// there.
SurfaceWindow::SurfaceWindow() : live_(document_), gestures_(document_, *this) {
    // The subscription handle is kept so the destructor can unsubscribe before anything else is
    // torn down.
    observer_ = document_.Subscribe([this](const FormChange& change) { OnDocumentChanged(change); });
}

SurfaceWindow::~SurfaceWindow() {
    // Unsubscribing first stops document changes during teardown from reaching OnDocumentChanged
    // on a half-destroyed object.
    document_.Unsubscribe(observer_);
    live_.Clear();
    if (window_) {
        // Clearing the user data before DestroyWindow makes Procedure pass the destruction
        // messages straight to DefWindowProcA instead of into this object.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (backDc_) {
        // The previous object is selected back so the back bitmap is no longer held by the DC when
        // it is deleted below.
        SelectObject(backDc_, backPrevious_);
        DeleteDC(backDc_);
    }
    if (backBitmap_) DeleteObject(backBitmap_);
}

std::unique_ptr<SurfaceWindow> SurfaceWindow::Create(HWND parent, const RECT& place) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // The function-local static registers the class once per process; a class already registered
    // counts as success.
    static const bool registered = [instance] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &SurfaceWindow::Procedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kSurfaceClass;
        return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) return nullptr;
    std::unique_ptr<SurfaceWindow> surface(new SurfaceWindow());
    // The surface pointer travels as the creation parameter so Procedure can bind it on
    // WM_NCCREATE.
    const HWND window = CreateWindowExA(0, kSurfaceClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP,
                                        place.left, place.top, place.right - place.left, place.bottom - place.top,
                                        parent, nullptr, instance, surface.get());
    if (!window || !surface->live_.Attach(window)) {
        if (window) DestroyWindow(window);
        // Nulling window_ keeps the destructor, run when surface goes out of scope, from
        // destroying the window a second time.
        surface->window_ = nullptr;
        return nullptr;
    }
    surface->SetGrid(8, 8);
    surface->ResizeCanvas();
    DirtyAreas dirty;
    // Rebuilding after ResizeCanvas lets the live controls be made against a canvas of the final
    // size.
    surface->live_.Rebuild(dirty);  // the new, empty form
    surface->InvalidateAll();
    return surface;
}

LRESULT CALLBACK SurfaceWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Messages that arrive before WM_NCCREATE find no user data and go to DefWindowProcA.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<SurfaceWindow*>(reinterpret_cast<CREATESTRUCTA*>(l)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<SurfaceWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) return DefWindowProcA(window, message, w, l);
    // WM_NCDESTROY is the last message the window gets, so the binding is dropped here and window_
    // no longer names a dead handle.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        return DefWindowProcA(window, message, w, l);
    }
    // No exception may cross back into the system's dispatching.
    try {
        return self->HandleMessage(message, w, l);
    } catch (...) {
        return DefWindowProcA(window, message, w, l);
    }
}

LRESULT SurfaceWindow::HandleMessage(UINT message, WPARAM w, LPARAM l) {
    const int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_PRINTCLIENT: {
        // A picture of the whole surface: every control in it is made.
        RECT client{};
        GetClientRect(window_, &client);
        // For WM_PRINTCLIENT, w is the target DC; passing the whole client area as ready makes
        // every control before painting.
        PaintArea(reinterpret_cast<HDC>(w), client, Rect{client.left, client.top, client.right, client.bottom});
        return 0;
    }
    case WM_ERASEBKGND: return 1;  // every pixel is painted from the back buffer
    case WM_SIZE: ResizeCanvas(); return 0;
    case WM_LBUTTONDOWN: OnButtonDown(kLeftButton, w, x, y, false); return 0;
    case WM_LBUTTONDBLCLK: OnButtonDown(kLeftButton, w, x, y, true); return 0;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: OnButtonDown(kRightButton, w, x, y, false); return 0;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: OnButtonDown(kMiddleButton, w, x, y, false); return 0;
    case WM_MOUSEMOVE: OnMouseMove(x, y); return 0;
    case WM_LBUTTONUP: OnButtonUp(kLeftButton, w, x, y); return 0;
    case WM_RBUTTONUP: OnButtonUp(kRightButton, w, x, y); return 0;
    case WM_MBUTTONUP: OnButtonUp(kMiddleButton, w, x, y); return 0;
    case WM_CAPTURECHANGED:
        // The capture went elsewhere in the middle of a gesture: the gesture is dropped.
        if (reinterpret_cast<HWND>(l) != window_ && gestures_.Kind() != GestureKind::None) {
            gestures_.Cancel();
            RefreshOverlays();
        }
        return 0;
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
        // Keys OnKeyDown declines fall through to DefWindowProcA, so system keys keep their
        // default handling.
        if (OnKeyDown(w)) return 0;
        break;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
    case WM_SETCURSOR:
        // Only the client hit-test takes the surface's cursor; borders and other areas keep the
        // default.
        if (LOWORD(l) == HTCLIENT && OnSetCursor()) return TRUE;
        break;
    case WM_SETFOCUS:
        if (events.GotFocus) events.GotFocus();
        return 0;
    case kMakeAheadMessage: MakeAhead(); return 0;
    case WM_TIMER:
        // Timers with any other id go to DefWindowProcA.
        if (w != kMakeAheadTimer) break;
        MakeAhead();
        return 0;
    case WM_DESTROY: live_.Clear(); return 0;
    default: break;
    }
    return DefWindowProcA(window_, message, w, l);
}

void SurfaceWindow::SetGrid(int x, int y) {
    // A grid of zero or less becomes 1 so the divisions by grid below and in gestures never see
    // zero.
    gridX_ = x > 0 ? x : 1;
    gridY_ = y > 0 ? y : 1;
    // Gestures work in form pixels: an 8-pixel grid at zoom 4 becomes 2.
    gestures_.SetGrid(gridX_ / zoom_, gridY_ / zoom_);
    InvalidateAll();
}

void SurfaceWindow::SetShowGrid(bool show) {
    if (show == showGrid_) return;
    showGrid_ = show;
    InvalidateAll();
}

bool SurfaceWindow::SetZoom(int zoom) {
    if (zoom != 1 && zoom != 2 && zoom != 4) return false;
    if (zoom == zoom_) return true;
    // A gesture in progress holds positions at the old scale, so it is dropped before the zoom
    // changes.
    gestures_.Cancel();
    zoom_ = zoom;
    gestures_.SetGrid(gridX_ / zoom_, gridY_ / zoom_);
    // Integer ceiling of 2 / zoom: zoom 1 gives 2, zoom 2 gives 1 (3/2), zoom 4 gives 1 (5/4).
    gestures_.SetDragThreshold((2 + zoom_ - 1) / zoom_);
    ResizeCanvas();
    // Overlay rectangles are in window pixels at the old zoom; they are forgotten and the whole
    // window is repainted instead.
    overlays_.clear();
    if (window_) InvalidateRect(window_, nullptr, FALSE);
    return true;
}

void SurfaceWindow::SetTool(int index, std::string kindKey) {
    // Only a band being drawn belongs to the old tool; other gestures continue.
    if (gestures_.Kind() == GestureKind::DrawBand) gestures_.Cancel();
    gestures_.SetTool(index, std::move(kindKey));
    RefreshOverlays();
}

std::uint32_t SurfaceWindow::CanvasPixel(int x, int y) {
    // The whole picture, as if every part of the surface were shown.
    RECT client{};
    GetClientRect(window_, &client);
    // Controls near the client area are made first so the composed canvas includes them; the pixel
    // is then read from canvas coordinates.
    MakeControlsNear(Rect{client.left, client.top, client.right, client.bottom});
    ComposeCanvas(Rect{0, 0, canvas_.Width(), canvas_.Height()});
    return canvas_.At(x, y);
}

}  // namespace corvane
