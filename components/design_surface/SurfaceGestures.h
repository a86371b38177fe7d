// The user's mouse and keyboard gestures on a designed form, turned into operations on the
// form document: selecting by click and by rubber band (Shift adds, Ctrl toggles), moving
// the selection by dragging (snapped to the grid) and with the arrow keys (to the next grid
// line; with Ctrl by one pixel; with Shift the size instead of the place), sizing with the
// eight handles (snapped), and drawing a new control with a toolbox tool.
//
// Every gesture is one step of the document's history: a drag keeps one step open from
// the press to the release, so the whole drag undoes at once, and the document's observers
// hear of each move as it happens.
//
// Points are form pixels. The window finds what lies under the pointer (it knows the zoom
// and what is drawn on top) and passes it in. Plain logic: no window, no Windows header.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "FormDocument.h"
#include "SurfaceGeometry.h"

namespace corvane {

struct GestureModifiers {
    bool shift = false;
    bool control = false;
};

// What lies under the pointer when a button goes down.
struct GestureHit {
    ControlId control = kNoControl;  // the topmost control drawn there, if any
    Handle handle = Handle::None;    // a sizing handle of a selected control, if one is hit
    ControlId handleOwner = kNoControl;
};

enum class GestureKind { None, Pressed, Move, Size, SelectBand, DrawBand };

// What the gestures tell the window (and through it the form document).
class GestureListener {
public:
    virtual ~GestureListener() = default;
    // A rectangle drawn with a tool; true when the listener made the control itself.
    virtual bool TrackFinished(const Rect& rect) = 0;
    // The rectangle a gesture would give the control being moved or sized, or the band.
    virtual void PositionChanging(const Rect& rect) = 0;
    // A move or size gesture changed controls; primary is the control it was done on.
    virtual void GestureDone(GestureKind kind, ControlId primary) = 0;
    // Nobody took a tool's rectangle: the tool went back to the pointer, and the listener
    // makes the control of the kind key there.
    virtual void CreateWithTool(const std::string& kindKey, const Rect& rect) = 0;
};

class SurfaceGestures {
public:
    SurfaceGestures(FormDocument& document, GestureListener& listener) : document_(document), listener_(listener) {}

    // Grid steps in form pixels (1 or less: no snapping).
    void SetGrid(int x, int y);
    int GridX() const { return gridX_; }
    int GridY() const { return gridY_; }
    // The toolbox tool: 0 is the pointer; another index draws a control of the kind key.
    void SetTool(int pointer, std::string kindKey);
    int Tool() const { return tool_; }
    const std::string& ToolKey() const { return toolKey_; }
    // How far (form pixels) the pointer must travel before a press becomes a drag.
    void SetDragThreshold(int pixels) { threshold_ = pixels < 1 ? 1 : pixels; }

    void Press(int x, int y, const GestureHit& hit, GestureModifiers modifiers);
    void Drag(int x, int y);
    void Release(int x, int y);
    // Drops the gesture in progress and puts back what it changed (Escape, lost capture).
    void Cancel();

    // An arrow key: dx, dy are -1, 0 or 1. Moves the selection, or sizes it with Shift;
    // false when nothing is selected.
    bool Arrow(int dx, int dy, GestureModifiers modifiers);

    GestureKind Kind() const { return kind_; }
    // The rubber band while one is drawn (form pixels, normalised).
    std::optional<Rect> Band() const;

private:
    struct Start {
        ControlId id;
        Rect rect;
    };
    void BeginTracking(GestureKind kind);
    void TrackMove(int dx, int dy);
    void TrackSize(int dx, int dy);
    void FinishBand(const Rect& band);
    Rect SnappedBand() const;
    std::vector<Start> SelectedStarts() const;
    int SnapX(int x) const { return SnapToGrid(x, gridX_); }
    int SnapY(int y) const { return SnapToGrid(y, gridY_); }

    FormDocument& document_;
    GestureListener& listener_;
    int gridX_ = 8, gridY_ = 8;
    int tool_ = 0;
    std::string toolKey_;
    int threshold_ = 2;

    GestureKind kind_ = GestureKind::None;
    GestureModifiers modifiers_;
    int downX_ = 0, downY_ = 0, lastX_ = 0, lastY_ = 0;
    ControlId pressed_ = kNoControl;      // the control the press was on
    bool pressedWasSelected_ = false;
    Handle handle_ = Handle::None;
    std::vector<Start> starts_;           // the selection as the gesture found it
    Rect reference_;                      // the pressed control's rectangle at the start
    int appliedDx_ = 0, appliedDy_ = 0;   // the move the open step has applied so far
    Rect appliedSize_;                    // the grabbed control's rectangle the sizing step gave it
    bool sizedOnce_ = false;
    bool stepOpen_ = false;
};

}  // namespace corvane
