/*
 * Keeps the composed picture of the form in a 32-bit top-down DIB section and redraws only what
 * has changed. Invalidate queues areas in dirty_, clipped to the canvas. Compose merges the queue
 * and redraws each area's part inside the given view, leaving the parts outside it queued for
 * later. Each area is built in order from the back colour, the form's picture, grid dots, the
 * shapes drawn through GDI, then each live control's ControlImage in paint order. GdiFlush
 * separates GDI drawing from direct writes to bits_. Resize must run before anything else, since
 * it creates the DC and marks the whole canvas dirty.
 */
#include "FormCanvas.h"

#include <algorithm>
#include <cstring>

#include "SurfaceGeometry.h"

namespace corvane {
namespace {

// COLORREF keeps red in the low byte, while the DIB wants 0x00RRGGBB: RGB(255,0,0) is 0x0000FF and
// becomes 0xFF0000.
std::uint32_t Pixel(COLORREF colour) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); }

Rect Clip(const Rect& area, int width, int height) {
    // An area wholly outside the canvas comes out empty, which callers test for.
    return Rect{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, width), std::min(area.bottom, height)};
}

// Neighbouring areas that overlap (a control's place before and after a move) become one;
// a linear pass, so that a drag of many controls stays cheap. Overlaps left over are only
// composed twice.
std::vector<Rect> Merge(const std::vector<Rect>& areas) {
    std::vector<Rect> merged;
    merged.reserve(areas.size());
    for (const Rect& area : areas) {
        if (!merged.empty()) {
            Rect& last = merged.back();
            // Only the last merged rectangle is compared, so the pass stays linear.
            if (Encloses(last, area)) continue;
            // The <= tests also join areas that merely share an edge: {0,0,10,10} then
            // {10,0,20,10} become {0,0,20,10}.
            if (area.left <= last.right && last.left <= area.right && area.top <= last.bottom && last.top <= area.bottom) {
                last = Union(last, area);
                continue;
            }
        }
        merged.push_back(area);
    }
    return merged;
}

// When more than this many areas are waiting out of view, they are folded into one per side of the
// view.
constexpr std::size_t kMostWaitingAreas = 64;

}  // namespace

FormCanvas::~FormCanvas() {
    if (dc_) {
        // The DC's original bitmap is selected back in first, so the section is no longer selected
        // in any DC when it is deleted.
        SelectObject(dc_, previous_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
}

bool FormCanvas::Resize(int width, int height) {
    // Sizes below 1 are raised to 1, so a bitmap is always asked for.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the bitmap and the waiting areas.
    if (width == width_ && height == height_ && dc_) return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top row, matching the y * width_ indexing used everywhere.
    // At 32 bits a row has no padding, so the stride equals the width.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // On failure the old bitmap, size and queue stay as they were.
    if (!bitmap) return false;
    if (!dc_) {
        dc_ = CreateCompatibleDC(nullptr);
        previous_ = SelectObject(dc_, bitmap);
    } else {
        SelectObject(dc_, bitmap);
        // The new bitmap is selected before the old one is deleted, because a bitmap still
        // selected into a DC must not be deleted.
        DeleteObject(bitmap_);
    }
    bitmap_ = bitmap;
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    // The queued areas belonged to the old pixels; InvalidateAll then queues the new canvas.
    dirty_.clear();
    InvalidateAll();
    return true;
}

void FormCanvas::Invalidate(const Rect& area) {
    const Rect clipped = Clip(area, width_, height_);
    if (!clipped.Empty()) dirty_.push_back(clipped);
}

std::uint32_t FormCanvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Flushes pending GDI drawing, so the read sees it; the mask drops the top byte.
    GdiFlush();
    return bits_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFFu;
}

std::vector<Rect> FormCanvas::Compose(const LiveControls& controls, const CanvasGrid& grid, int formWidth,
                                      int formHeight, const Rect& within) {
    // The queue is emptied here, so only the parts set aside below go back into it.
    std::vector<Rect> pending = Merge(dirty_);
    dirty_.clear();
    std::vector<Rect> composed;
    for (const Rect& area : pending) {
        const Rect inside = Clip(Rect{std::max(area.left, within.left), std::max(area.top, within.top),
                                      std::min(area.right, within.right), std::min(area.bottom, within.bottom)},
                                 width_, height_);
        if (inside.Empty()) {
            // An area lying wholly outside the view goes back unchanged.
            dirty_.push_back(area);
            continue;
        }
        ComposeArea(inside, controls, grid, formWidth, formHeight);
        composed.push_back(inside);
        // What lies beside the area waits: the bands above and below it, then to its sides.
        const Rect rest[] = {{area.left, area.top, area.right, inside.top},
                             {area.left, inside.bottom, area.right, area.bottom},
                             {area.left, inside.top, inside.left, inside.bottom},
                             {inside.right, inside.top, area.right, inside.bottom}};
        for (const Rect& part : rest)
            if (!part.Empty()) dirty_.push_back(part);
    }
    // Changes out of view pile up while the user works elsewhere (a drag of controls that
    // reach out of it, step after step): past a few, the areas on each side of the view
    // become one, which never reaches into the view.
    if (dirty_.size() > kMostWaitingAreas) {
        Rect sides[4];
        for (const Rect& area : dirty_) {
            // Tested in order: wholly above the view, wholly below it, wholly left of it; anything
            // else joins the right-hand side.
            const int side = area.bottom <= within.top ? 0 : area.top >= within.bottom ? 1 : area.right <= within.left ? 2 : 3;
            sides[side] = Union(sides[side], area);
        }
        dirty_.clear();
        for (const Rect& side : sides)
            if (!side.Empty()) dirty_.push_back(side);
    }
    GdiFlush();
    return composed;
}

void FormCanvas::ComposeArea(const Rect& area, const LiveControls& controls, const CanvasGrid& grid, int formWidth,
                             int formHeight) {
    const COLORREF back = controls.BackColor();
    Fill(area, back);
    // SaveDC and RestoreDC keep the clip rectangle from outlasting this area.
    const int saved = SaveDC(dc_);
    IntersectClipRect(dc_, area.left, area.top, area.right, area.bottom);
    if (IPicture* picture = controls.Picture()) {
        // Stretched over the client area, upright, as the running form draws it.
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        picture->get_Width(&width);
        picture->get_Height(&height);
        // The source starts at height with a negative extent, because the picture's HIMETRIC units
        // run upward.
        picture->Render(dc_, 0, 0, formWidth, formHeight, 0, height, width, -height, nullptr);
    }
    // GDI's drawing must land before the grid writes bits_ directly.
    GdiFlush();
    DrawGrid(area, grid, back);
    SetBkColor(dc_, back);
    controls.Shapes().Paint(dc_, area);
    RestoreDC(dc_, saved);
    GdiFlush();
    for (const LiveControl* live : controls.PaintOrder())
        if (Intersects(live->Placement(), area)) Blend(*live, area);
}

void FormCanvas::Fill(const Rect& area, COLORREF colour) {
    GdiFlush();
    const std::uint32_t value = Pixel(colour);
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(bits_ + static_cast<std::size_t>(y) * width_ + area.left, area.right - area.left, value);
}

void FormCanvas::DrawGrid(const Rect& area, const CanvasGrid& grid, COLORREF back) {
    if (!grid.shown || grid.x <= 1 || grid.y <= 1) return;
    // Dark dots on a light form, light ones on a dark form.
    const int light = GetRValue(back) * 30 + GetGValue(back) * 59 + GetBValue(back) * 11;
    const std::uint32_t dot = light >= 128 * 100 ? 0x000000u : 0xFFFFFFu;
    // Rounds up to the first grid line: with a left edge of 13 and a step of 8, the first dot
    // column is 16.
    const int firstX = (area.left + grid.x - 1) / grid.x * grid.x, firstY = (area.top + grid.y - 1) / grid.y * grid.y;
    for (int y = firstY; y < area.bottom; y += grid.y)
        for (int x = firstX; x < area.right; x += grid.x) bits_[static_cast<std::size_t>(y) * width_ + x] = dot;
}

void FormCanvas::Blend(const LiveControl& live, const Rect& area) {
    const ControlImage& image = live.image;
    const Rect placed = live.Placement();
    // Only the part of the control inside both the area and the canvas is touched.
    const Rect target = Clip(Rect{std::max(placed.left, area.left), std::max(placed.top, area.top),
                                  std::min(placed.right, area.right), std::min(placed.bottom, area.bottom)},
                             width_, height_);
    if (target.Empty()) return;
    const int width = target.right - target.left;
    for (int y = target.top; y < target.bottom; ++y) {
        // y - placed.top and target.left - placed.left give the image's row and column for the
        // canvas pixel.
        const std::uint32_t* from = image.pixels.data() + static_cast<std::size_t>(y - placed.top) * image.width +
                                    (target.left - placed.left);
        std::uint32_t* to = bits_ + static_cast<std::size_t>(y) * width_ + target.left;
        if (image.opaque) {
            std::memcpy(to, from, static_cast<std::size_t>(width) * sizeof *to);
            continue;
        }
        for (int x = 0; x < width; ++x)
            if (from[x] >> 24) to[x] = from[x];
    }
}

}  // namespace corvane
