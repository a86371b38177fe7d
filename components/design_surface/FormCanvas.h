// The designed form's picture at zoom 1, composed from layers in the order the running form
// paints them: its background and picture, the grid dots, its shapes, the pictures of the
// windowless controls, then those of the windowed controls. Only the areas marked as
// changed are composed again, and of those only what is about to be shown; the window
// shows the canvas scaled by the zoom.
#pragma once

#include <windows.h>
#include <olectl.h>

#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "LiveControls.h"

namespace corvane {

struct CanvasGrid {
    int x = 8, y = 8;  // form pixels; 1 or less: no dots
    bool shown = true;
};

class FormCanvas {
public:
    FormCanvas() = default;
    ~FormCanvas();
    FormCanvas(const FormCanvas&) = delete;
    FormCanvas& operator=(const FormCanvas&) = delete;

    // The canvas covers width by height form pixels; all of it needs composing.
    bool Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    HDC Dc() const { return dc_; }

    void Invalidate(const Rect& area);
    void InvalidateAll() { Invalidate(Rect{0, 0, width_, height_}); }
    bool NeedsCompose() const { return !dirty_.empty(); }
    // Composes what was marked since the last time within an area (form pixels); the rest
    // stays marked. Gives back what was composed.
    std::vector<Rect> Compose(const LiveControls& controls, const CanvasGrid& grid, int formWidth, int formHeight,
                              const Rect& within);

    // 0x00RRGGBB of a form pixel.
    std::uint32_t At(int x, int y) const;

private:
    void ComposeArea(const Rect& area, const LiveControls& controls, const CanvasGrid& grid, int formWidth,
                     int formHeight);
    void Fill(const Rect& area, COLORREF colour);
    void DrawGrid(const Rect& area, const CanvasGrid& grid, COLORREF back);
    void Blend(const LiveControl& live, const Rect& area);

    int width_ = 0, height_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    std::vector<Rect> dirty_;
};

}  // namespace corvane
