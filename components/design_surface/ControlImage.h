// A control's picture as the running program draws it, kept as pixels so that the surface
// can compose a form of many controls, and move them, without asking them to draw again.
//
// Windowed controls are asked to print themselves (WM_PRINT for the frame, WM_PRINTCLIENT
// for the inside). Where the system leaves a part out, which Wine does, the surface
// fills it in with the system's own drawing: the frame from the window's styles with the
// system's edge drawing, its scroll bars by the system's scroll bar control, and a client
// area that does not print (Wine's scroll bar control) through WM_PAINT with the device
// context. Windowless controls (labels, images, windowless ActiveX controls) draw
// themselves onto the device context as the form's painting makes them.
//
// One difference remains under Wine: a window's own scroll bar with nothing to scroll (a
// multi-line text box's) shows no thumb, while the scroll bar control that draws it here
// shows one over the whole track.
//
// Parts a control leaves undrawn (the inside of a group frame) stay transparent: the
// control is drawn over two different backgrounds and the pixels that differ are not its.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace corvane {

struct ControlImage {
    int width = 0, height = 0;
    // Where the picture's top-left corner lies from the control's own (the frame of an
    // edit field lies outside the rectangle the form gives it).
    int offsetX = 0, offsetY = 0;
    // 0xAARRGGBB: alpha 0xFF where the control drew, 0 where it left the pixel alone.
    std::vector<std::uint32_t> pixels;
    bool opaque = true;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// One device context with a 32-bit picture behind it, reused for every control drawn.
class RenderSurface {
public:
    RenderSurface() = default;
    ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // At least width by height pixels, the area filled with one colour; false when the
    // picture cannot be made.
    bool Prepare(int width, int height, COLORREF fill);
    HDC Dc() const { return dc_; }
    // 0x00RRGGBB.
    std::uint32_t At(int x, int y) const;
    const std::uint32_t* Row(int y) const { return bits_ + static_cast<std::size_t>(y) * stride_; }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int stride_ = 0, capacityHeight_ = 0;
};

class ControlPainter {
public:
    // host: the form window the controls are children of (their coordinates are its).
    explicit ControlPainter(HWND host) : host_(host) {}

    // A child window with its frame; the offset is from its window rectangle to rect's
    // corner (the control's rectangle in the host).
    ControlImage PaintWindow(HWND window, const RECT& rect);
    // Something that draws itself onto a device context within rect (host coordinates).
    ControlImage PaintDrawn(const RECT& rect, const std::function<void(HDC)>& draw);

private:
    // Draws once over a background; returns false when nothing could be drawn.
    bool PaintWindowOnce(HWND window, int width, int height, POINT client, const RECT& clientRect, COLORREF background,
                         RenderSurface& surface);
    void PaintFrame(HWND window, HDC dc, int width, int height);
    void PaintScrollBar(HWND window, HDC dc, int bar, const RECT& where);
    ControlImage Combine(int width, int height, bool twoPasses) const;

    HWND host_;
    RenderSurface first_, second_;
    // Whether the system leaves frames out of WM_PRINT (learned from the first frame).
    bool frameByFallback_ = false;
};

}  // namespace corvane
