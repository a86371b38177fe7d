/*
 * Captures a control's look as a pixel image with transparency. ControlPainter paints the control,
 * through window messages or a drawing callback, into a 32-bit RenderSurface filled with an
 * unusual background colour. If any pixel still has that colour, it paints again onto a second
 * surface filled with another colour, and Combine makes each pixel whose colour differs between
 * the passes transparent. A RenderSurface keeps its bitmap between uses and only grows it, so both
 * surfaces are reused from control to control. A window's frame comes from WM_PRINT or, once any
 * window has printed none, from PaintFrame's own drawing of the system frame and scroll bars.
 */
#include "ControlImage.h"

#include <algorithm>

namespace corvane {
namespace {

// Two backgrounds no control is likely to draw on all its pixels; a pixel that is one of
// them in the first picture is looked at again in the second.
constexpr COLORREF kFirstBackground = RGB(1, 254, 3);
constexpr COLORREF kSecondBackground = RGB(254, 1, 252);

// Packs a COLORREF into the 0x00RRGGBB layout that a 32-bit DIB pixel has when read as a uint32,
// so it compares directly with surface pixels. RGB(1, 254, 3) becomes 0x01FE03.
std::uint32_t Pixel(COLORREF colour) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); }

// A band of the given thickness along the inside of rect.
void FrameBand(HDC dc, const RECT& rect, int across, int down, HBRUSH brush) {
    if (across <= 0 && down <= 0) return;
    // The top and bottom bands run the full width and the side bands the full height, so the
    // corners are filled twice. A zero thickness gives an empty rectangle.
    const RECT sides[] = {{rect.left, rect.top, rect.right, rect.top + down},
                          {rect.left, rect.bottom - down, rect.right, rect.bottom},
                          {rect.left, rect.top, rect.left + across, rect.bottom},
                          {rect.right - across, rect.top, rect.right, rect.bottom}};
    for (const RECT& side : sides) FillRect(dc, &side, brush);
}

}  // namespace

// The original bitmap is selected back before the DC is deleted, and the DIB is deleted after
// that, since GDI does not delete a bitmap still selected into a DC.
RenderSurface::~RenderSurface() {
    if (dc_) {
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
}

bool RenderSurface::Prepare(int width, int height, COLORREF fill) {
    if (width <= 0 || height <= 0) return false;
    // The bitmap only grows, each dimension to the larger of the request and the current size.
    // With 100 x 50 held, a request for 80 x 70 makes a 100 x 70 bitmap. stride_ is the bitmap
    // width in pixels, which At uses to step between rows.
    if (width > stride_ || height > capacityHeight_) {
        const int newWidth = std::max(width, stride_), newHeight = std::max(height, capacityHeight_);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = newWidth;
        // A negative height makes the DIB top-down, so row y starts y * stride_ pixels after
        // bits_.
        info.bmiHeader.biHeight = -newHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) return false;
        if (!dc_) {
            dc_ = CreateCompatibleDC(nullptr);
            if (!dc_) {
                DeleteObject(bitmap);
                return false;
            }
            previous_ = SelectObject(dc_, bitmap);
        } else {
            // The new bitmap is selected before the old one is deleted, because a selected bitmap
            // cannot be deleted. previous_ keeps the DC's first bitmap for the destructor.
            SelectObject(dc_, bitmap);
            DeleteObject(bitmap_);
        }
        bitmap_ = bitmap;
        bits_ = static_cast<std::uint32_t*>(bits);
        stride_ = newWidth;
        capacityHeight_ = newHeight;
    }
    // Whatever the last control left selected or set goes.
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    SelectClipRgn(dc_, nullptr);
    // GdiFlush lets queued GDI drawing finish before pixels are written directly. Only the
    // requested width x height corner is filled, and the rest keeps older contents.
    GdiFlush();
    const std::uint32_t value = Pixel(fill);
    for (int y = 0; y < height; ++y) std::fill_n(bits_ + static_cast<std::size_t>(y) * stride_, width, value);
    return true;
}

// The top byte is masked off, so only the colour is compared.
std::uint32_t RenderSurface::At(int x, int y) const { return bits_[static_cast<std::size_t>(y) * stride_ + x] & 0xFFFFFFu; }

ControlImage ControlPainter::PaintWindow(HWND window, const RECT& rect) {
    ControlImage none;
    RECT outer{};
    if (!window || !GetWindowRect(window, &outer)) return none;
    // The window rectangle is mapped from screen coordinates to host_ client coordinates. client
    // becomes the client area's origin relative to the window's outer corner: a window at (10, 20)
    // with its client area at (12, 22) gives client (2, 2).
    MapWindowPoints(nullptr, host_, reinterpret_cast<POINT*>(&outer), 2);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    POINT client{0, 0};
    ClientToScreen(window, &client);
    ScreenToClient(host_, &client);
    client.x -= outer.left;
    client.y -= outer.top;
    RECT clientRect{};
    GetClientRect(window, &clientRect);
    if (!PaintWindowOnce(window, width, height, client, clientRect, kFirstBackground, first_)) return none;
    bool twoPasses = false;
    GdiFlush();
    const std::uint32_t mark = Pixel(kFirstBackground);
    // A second pass is needed only when some pixel of the first pass still holds the first
    // background. If the second pass fails, the first alone gives a fully opaque image.
    for (int y = 0; y < height && !twoPasses; ++y)
        twoPasses = std::find(first_.Row(y), first_.Row(y) + width, mark) != first_.Row(y) + width;
    if (twoPasses && !PaintWindowOnce(window, width, height, client, clientRect, kSecondBackground, second_))
        twoPasses = false;
    ControlImage image = Combine(width, height, twoPasses);
    // The offsets place the image relative to rect; a window at x 15 in a rect starting at x 10
    // gets offsetX 5.
    image.offsetX = outer.left - rect.left;
    image.offsetY = outer.top - rect.top;
    return image;
}

bool ControlPainter::PaintWindowOnce(HWND window, int width, int height, POINT client, const RECT& clientRect,
                                     COLORREF background, RenderSurface& surface) {
    if (!surface.Prepare(width, height, background)) return false;
    const HDC dc = surface.Dc();
    const std::uint32_t mark = Pixel(background);
    // The window has a frame when its client area is inset from, or smaller than, the window
    // rectangle.
    const bool hasFrame = client.x > 0 || client.y > 0 || clientRect.right < width || clientRect.bottom < height;
    if (hasFrame) {
        // frameByFallback_ is a member, so once one window prints no frame, PaintFrame draws every
        // later frame for this painter without WM_PRINT being tried.
        if (!frameByFallback_) {
            SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
            GdiFlush();
            // Did anything of the frame arrive? Its top row and left column are enough.
            bool printed = false;
            for (int x = 0; x < width && !printed; ++x) printed = surface.At(x, 0) != mark;
            for (int y = 0; y < height && !printed; ++y) printed = surface.At(0, y) != mark;
            if (!printed) frameByFallback_ = true;
        }
        if (frameByFallback_) PaintFrame(window, dc, width, height);
    }
    const int saved = SaveDC(dc);
    // Client painting is shifted to the client origin and clipped to the client size, so the
    // control's own client coordinates land inside its frame.
    SetViewportOrgEx(dc, client.x, client.y, nullptr);
    IntersectClipRect(dc, 0, 0, clientRect.right, clientRect.bottom);
    SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    // An empty client area counts as printed. Otherwise any client pixel that differs from the
    // background counts.
    bool printed = clientRect.right <= 0 || clientRect.bottom <= 0;
    for (int y = 0; y < clientRect.bottom && !printed; ++y)
        for (int x = 0; x < clientRect.right && !printed; ++x) printed = surface.At(client.x + x, client.y + y) != mark;
    // A control that does not print draws into a device context given with WM_PAINT.
    if (!printed) SendMessageA(window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    // RestoreDC undoes the origin and clip set above, so a later pass starts from the state saved
    // here.
    RestoreDC(dc, saved);
    GdiFlush();
    return true;
}

void ControlPainter::PaintFrame(HWND window, HDC dc, int width, int height) {
    // The system's frame drawing, step by step: the outer edge, the frame of the window's
    // kind, the client edge, then the scroll bars and the box between them.
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    RECT rect{0, 0, width, height};
    // A static edge without a modal frame gets a thin sunken edge, and thick or dialog frames get
    // a raised edge. BF_ADJUST shrinks rect inside each edge drawn, so each later step draws
    // further in.
    const bool bigFrame = (style & (WS_THICKFRAME | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME);
    if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    else if (bigFrame)
        DrawEdge(dc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (style & WS_THICKFRAME) {
        const int across = GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
        const int down = GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYDLGFRAME);
        FrameBand(dc, rect, across, down, GetSysColorBrush(COLOR_ACTIVEBORDER));
        InflateRect(&rect, -across, -down);
    }
    if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) {
        const int across = GetSystemMetrics(SM_CXDLGFRAME) - GetSystemMetrics(SM_CXEDGE);
        const int down = GetSystemMetrics(SM_CYDLGFRAME) - GetSystemMetrics(SM_CYEDGE);
        const int colour = (exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE)) ? COLOR_3DFACE
                           : (exStyle & WS_EX_STATICEDGE)                       ? COLOR_WINDOWFRAME
                           : (style & (WS_DLGFRAME | WS_THICKFRAME))            ? COLOR_3DFACE
                                                                                : COLOR_WINDOWFRAME;
        FrameBand(dc, rect, across, down, GetSysColorBrush(colour));
        InflateRect(&rect, -across, -down);
    }
    if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL), barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const bool vertical = (style & WS_VSCROLL) != 0, horizontal = (style & WS_HSCROLL) != 0;
    // With both scroll bars present, each stops short of the other by the other's thickness, and
    // the corner box is filled with the button face colour.
    if (vertical)
        PaintScrollBar(window, dc, SB_VERT,
                       RECT{rect.right - barWidth, rect.top, rect.right, rect.bottom - (horizontal ? barHeight : 0)});
    if (horizontal)
        PaintScrollBar(window, dc, SB_HORZ,
                       RECT{rect.left, rect.bottom - barHeight, rect.right - (vertical ? barWidth : 0), rect.bottom});
    if (vertical && horizontal) {
        RECT box{rect.right - barWidth, rect.bottom - barHeight, rect.right, rect.bottom};
        FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void ControlPainter::PaintScrollBar(HWND window, HDC dc, int bar, const RECT& where) {
    // The window's own scroll bar drawn by the system's scroll bar control, with the same
    // range, page and position.
    const int width = where.right - where.left, height = where.bottom - where.top;
    if (width <= 0 || height <= 0) return;
    // A temporary SCROLLBAR child of host_ takes the window's range, page and position, is printed
    // at where, and is destroyed afterwards. If the window gives no scroll information, the bar
    // keeps its own defaults.
    const HWND drawer = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | (bar == SB_VERT ? SBS_VERT : SBS_HORZ),
                                        0, 0, width, height, host_, nullptr, nullptr, nullptr);
    if (!drawer) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (GetScrollInfo(window, bar, &info)) SetScrollInfo(drawer, SB_CTL, &info, FALSE);
    const int saved = SaveDC(dc);
    // The offset adds to the viewport origin already set, and the clip is given in the bar's own
    // coordinates.
    OffsetViewportOrgEx(dc, where.left, where.top, nullptr);
    IntersectClipRect(dc, 0, 0, width, height);
    SendMessageA(drawer, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SendMessageA(drawer, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
    DestroyWindow(drawer);
}

ControlImage ControlPainter::PaintDrawn(const RECT& rect, const std::function<void(HDC)>& draw) {
    ControlImage none;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const auto once = [&](RenderSurface& surface, COLORREF background) {
        if (!surface.Prepare(width, height, background)) return false;
        const int saved = SaveDC(surface.Dc());
        // The origin -rect.left, -rect.top moves rect's top-left corner to the surface's top-left,
        // so draw paints in rect's own coordinates. The clip is given in the same coordinates,
        // which keeps drawing inside rect.
        SetViewportOrgEx(surface.Dc(), -rect.left, -rect.top, nullptr);
        IntersectClipRect(surface.Dc(), rect.left, rect.top, rect.right, rect.bottom);
        draw(surface.Dc());
        RestoreDC(surface.Dc(), saved);
        GdiFlush();
        return true;
    };
    if (!once(first_, kFirstBackground)) return none;
    bool twoPasses = false;
    const std::uint32_t mark = Pixel(kFirstBackground);
    // The same test as in PaintWindow: a second pass is made only when a pixel of the first
    // background remains.
    for (int y = 0; y < height && !twoPasses; ++y)
        twoPasses = std::find(first_.Row(y), first_.Row(y) + width, mark) != first_.Row(y) + width;
    if (twoPasses && !once(second_, kSecondBackground)) twoPasses = false;
    return Combine(width, height, twoPasses);
}

ControlImage ControlPainter::Combine(int width, int height, bool twoPasses) const {
    ControlImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    image.opaque = true;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* a = first_.Row(y);
        const std::uint32_t* b = twoPasses ? second_.Row(y) : nullptr;
        std::uint32_t* out = image.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = a[x] & 0xFFFFFFu;
            // A pixel whose colour differs between the passes showed the background and becomes 0,
            // fully transparent. A pixel that matches in both passes, or any pixel when there was
            // one pass, is opaque with alpha 0xFF. opaque stays true only when no pixel was made
            // transparent.
            if (b && colour != (b[x] & 0xFFFFFFu)) {
                out[x] = 0;
                image.opaque = false;
            } else {
                out[x] = 0xFF000000u | colour;
            }
        }
    }
    return image;
}

}  // namespace corvane
