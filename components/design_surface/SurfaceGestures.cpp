/*
 * Turns presses, drags, releases and arrow keys, all in form pixels, into selection changes and
 * edits on the form document, and reports progress to the listener. Press picks the gesture kind
 * from the tool and from what was hit: a handle of a selected control, a control, or the bare
 * form. It records the press point, the pressed control's rectangle and the selection's starting
 * rectangles, which Drag and Release then work from. Move and size gestures open one document step
 * in BeginTracking. Release ends that step and Cancel rolls it back, so stepOpen_ must say whether
 * one is open.
 */
#include "SurfaceGestures.h"

#include <algorithm>
#include <cstdlib>

#include "FormEditing.h"

namespace corvane {

// A step below 1 is raised to 1, so snapping never gets a zero or negative step.
void SurfaceGestures::SetGrid(int x, int y) {
    gridX_ = std::max(1, x);
    gridY_ = std::max(1, y);
}

// A negative index counts as the pointer, and the kind key is kept only for a real tool, so
// ToolKey() is empty whenever Tool() is 0.
void SurfaceGestures::SetTool(int pointer, std::string kindKey) {
    tool_ = pointer < 0 ? 0 : pointer;
    toolKey_ = tool_ ? std::move(kindKey) : std::string();
}

// Records each selected control's id and current rectangle in selection order, skipping ids the
// document no longer finds.
std::vector<SurfaceGestures::Start> SurfaceGestures::SelectedStarts() const {
    std::vector<Start> starts;
    for (const ControlId id : document_.Selection())
        if (const FormBlock* block = document_.Find(id)) starts.push_back(Start{id, ControlRect(*block)});
    return starts;
}

void SurfaceGestures::Press(int x, int y, const GestureHit& hit, GestureModifiers modifiers) {
    // A press that arrives during another gesture first cancels it, which rolls back any step that
    // gesture opened.
    if (kind_ != GestureKind::None) Cancel();
    modifiers_ = modifiers;
    downX_ = lastX_ = x;
    downY_ = lastY_ = y;
    appliedDx_ = appliedDy_ = 0;
    sizedOnce_ = false;
    pressed_ = kNoControl;
    handle_ = Handle::None;
    // With a tool, every press draws a band whatever was hit; nothing is selected and no step is
    // opened.
    if (tool_ != 0) {
        kind_ = GestureKind::DrawBand;
        return;
    }
    // A handle counts only while its owner is selected; sizing starts at once, with no drag
    // threshold.
    if (hit.handle != Handle::None && document_.IsSelected(hit.handleOwner)) {
        pressed_ = hit.handleOwner;
        handle_ = hit.handle;
        starts_ = SelectedStarts();
        reference_ = ControlRect(*document_.Find(pressed_));
        BeginTracking(GestureKind::Size);
        return;
    }
    if (hit.control != kNoControl && document_.Find(hit.control)) {
        pressed_ = hit.control;
        pressedWasSelected_ = document_.IsSelected(hit.control);
        // Ctrl toggles and Shift adds; a plain press on a control that is already selected leaves
        // the selection alone so the whole selection can be dragged, and Release narrows it if no
        // drag followed.
        if (modifiers.control) document_.Select(hit.control, SelectMode::Toggle);
        else if (modifiers.shift) document_.Select(hit.control, SelectMode::Add);
        else if (!pressedWasSelected_) document_.Select(hit.control, SelectMode::Replace);
        // A Ctrl press that toggled the control off ends in no gesture, so nothing is dragged.
        kind_ = document_.IsSelected(hit.control) ? GestureKind::Pressed : GestureKind::None;
        if (kind_ == GestureKind::Pressed) {
            starts_ = SelectedStarts();
            reference_ = ControlRect(*document_.Find(pressed_));
        }
        return;
    }
    // On the form itself: a rubber band; without a modifier it starts a new selection.
    if (!modifiers.shift && !modifiers.control) document_.SelectAll(false);
    kind_ = GestureKind::SelectBand;
}

// Release ends this step and Cancel rolls it back; stepOpen_ tells Cancel there is one.
void SurfaceGestures::BeginTracking(GestureKind kind) {
    kind_ = kind;
    document_.BeginStep(kind == GestureKind::Size ? "Size" : "Move");
    stepOpen_ = true;
}

void SurfaceGestures::Drag(int x, int y) {
    lastX_ = x;
    lastY_ = y;
    // Offsets are measured from the press point rather than the last move, so every update is
    // absolute.
    const int dx = x - downX_, dy = y - downY_;
    switch (kind_) {
    case GestureKind::Pressed:
        // Until either axis reaches the threshold the press stays a click: with threshold 2, a
        // move of (1,1) does nothing and (2,0) starts the move.
        if (std::abs(dx) < threshold_ && std::abs(dy) < threshold_) return;
        BeginTracking(GestureKind::Move);
        TrackMove(dx, dy);
        return;
    case GestureKind::Move: TrackMove(dx, dy); return;
    case GestureKind::Size: TrackSize(dx, dy); return;
    case GestureKind::SelectBand: listener_.PositionChanging(*Band()); return;
    case GestureKind::DrawBand: listener_.PositionChanging(SnappedBand()); return;
    case GestureKind::None: return;
    }
}

void SurfaceGestures::TrackMove(int dx, int dy) {
    SnapMove(reference_, dx, dy, gridX_, gridY_);
    // After snapping, an offset equal to the one already applied would change nothing, so the
    // document and listener are left alone.
    if (dx == appliedDx_ && dy == appliedDy_) return;
    appliedDx_ = dx;
    appliedDy_ = dy;
    EditStep step(document_, "Move");
    // Each control goes to its starting rectangle plus the offset, so repeated updates never pile
    // up.
    for (const Start& start : starts_) SetControlRect(document_, start.id, OffsetRect(start.rect, dx, dy));
    listener_.PositionChanging(OffsetRect(reference_, dx, dy));
}

void SurfaceGestures::TrackSize(int dx, int dy) {
    // Only the grabbed control is snapped; the distances its edges moved are then applied to every
    // selected control.
    const unsigned edges = HandleEdges(handle_);
    const Rect sized = SnapResize(reference_, edges, dx, dy, gridX_, gridY_);
    // Every selected control's edges move as far as the grabbed control's did.
    const int left = sized.left - reference_.left, top = sized.top - reference_.top;
    const int right = sized.right - reference_.right, bottom = sized.bottom - reference_.bottom;
    // sizedOnce_ forces the first update through, since appliedSize_ holds nothing from this
    // gesture yet.
    if (sizedOnce_ && sized == appliedSize_) return;
    sizedOnce_ = true;
    appliedSize_ = sized;
    EditStep step(document_, "Size");
    for (const Start& start : starts_) {
        Rect rect = start.rect;
        // Each moved edge keeps at least 1 px from the opposite one: with left 10, right 20 and a
        // left shift of +15, left becomes min(25, 19) = 19.
        if (edges & kEdgeLeft) rect.left = std::min(rect.left + left, rect.right - 1);
        if (edges & kEdgeTop) rect.top = std::min(rect.top + top, rect.bottom - 1);
        if (edges & kEdgeRight) rect.right = std::max(rect.right + right, rect.left + 1);
        if (edges & kEdgeBottom) rect.bottom = std::max(rect.bottom + bottom, rect.top + 1);
        SetControlRect(document_, start.id, rect);
    }
    listener_.PositionChanging(sized);
}

void SurfaceGestures::Release(int x, int y) {
    lastX_ = x;
    lastY_ = y;
    const GestureKind kind = kind_;
    // The kind is cleared before acting, so listener callbacks see no gesture in progress.
    kind_ = GestureKind::None;
    switch (kind) {
    case GestureKind::Pressed:
        // A click on a control of a larger selection, without a modifier, selects it alone.
        if (pressedWasSelected_ && !modifiers_.shift && !modifiers_.control && document_.Selection().size() > 1)
            document_.Select(pressed_, SelectMode::Replace);
        return;
    case GestureKind::Move:
    case GestureKind::Size:
        // Cleared before EndStep so a later Cancel finds no step to roll back.
        stepOpen_ = false;
        document_.EndStep();
        listener_.GestureDone(kind, pressed_);
        return;
    case GestureKind::SelectBand: {
        // The band is normalised from the press and release corners: press (50,10) and release
        // (20,30) give left 20, top 10, right 50, bottom 30.
        const int left = std::min(downX_, x), top = std::min(downY_, y);
        FinishBand(Rect{left, top, std::max(downX_, x), std::max(downY_, y)});
        return;
    }
    case GestureKind::DrawBand: {
        const Rect band = SnappedBand();
        // True means the listener dealt with the rectangle, and nothing more is done here.
        if (listener_.TrackFinished(band)) return;
        // Nobody took the rectangle: make the control here, and go back to the pointer.
        if (tool_ != 0 && !toolKey_.empty()) {
            // Copied because SetTool(0) clears toolKey_.
            const std::string key = toolKey_;
            SetTool(0, {});
            listener_.CreateWithTool(key, band);
        }
        return;
    }
    case GestureKind::None: return;
    }
}

void SurfaceGestures::FinishBand(const Rect& band) {
    std::vector<ControlId> inside;
    for (std::size_t i = 0; i < document_.ControlCount(); ++i) {
        const FormBlock& block = document_.ControlAt(i);
        const Rect rect = ControlRect(block);
        // A band of no size (a click on the form) selects nothing; a line of no height is
        // still caught by a band across it.
        if (!band.Empty() && rect.left < band.right && band.left < std::max(rect.right, rect.left + 1) &&
            rect.top < band.bottom && band.top < std::max(rect.bottom, rect.top + 1))
            inside.push_back(block.Id());
    }
    // Ctrl toggles each control inside and Shift adds it; otherwise the band's contents replace
    // the selection, and an empty band clears it.
    if (modifiers_.control) {
        for (const ControlId id : inside) document_.Select(id, SelectMode::Toggle);
    } else if (modifiers_.shift) {
        for (const ControlId id : inside) document_.Select(id, SelectMode::Add);
    } else {
        document_.SetSelection(std::move(inside));
    }
}

void SurfaceGestures::Cancel() {
    // Only a step opened by BeginTracking is rolled back; selection changes made by Press stay.
    if (stepOpen_) {
        stepOpen_ = false;
        document_.CancelStep();
    }
    kind_ = GestureKind::None;
}

std::optional<Rect> SurfaceGestures::Band() const {
    // A drawing band is snapped to the grid, and a selection band follows the raw pointer.
    if (kind_ == GestureKind::DrawBand) return SnappedBand();
    if (kind_ != GestureKind::SelectBand) return std::nullopt;
    return RectFromCorners(downX_, downY_, lastX_, lastY_);
}

Rect SurfaceGestures::SnappedBand() const {
    return RectFromCorners(SnapX(downX_), SnapY(downY_), SnapX(lastX_), SnapY(lastY_));
}

bool SurfaceGestures::Arrow(int dx, int dy, GestureModifiers modifiers) {
    // Ignored during a mouse gesture; the first selected control is the reference for snapping.
    if (kind_ != GestureKind::None || document_.Selection().empty()) return false;
    const FormBlock* first = document_.Find(document_.Selection().front());
    if (!first) return false;
    const Rect reference = ControlRect(*first);
    // Ctrl uses a step of 1, so the selection moves or grows by one pixel.
    const int gridX = modifiers.control ? 1 : gridX_, gridY = modifiers.control ? 1 : gridY_;
    EditStep step(document_, modifiers.shift ? "Size" : "Move");
    if (modifiers.shift) {
        // The right and bottom edges go to the next grid line; every control grows alike.
        const int grow = dx ? NextGridLine(reference.right, gridX, dx) - reference.right : 0;
        const int growDown = dy ? NextGridLine(reference.bottom, gridY, dy) - reference.bottom : 0;
        for (const Start& start : SelectedStarts()) {
            Rect rect = start.rect;
            rect.right = std::max(rect.left + 1, rect.right + grow);
            rect.bottom = std::max(rect.top + 1, rect.bottom + growDown);
            SetControlRect(document_, start.id, rect);
        }
        return true;
    }
    // The offset comes from the first selected control and applies to the whole selection, so the
    // others keep their places relative to it and can stay off the grid.
    const int moveX = dx ? NextGridLine(reference.left, gridX, dx) - reference.left : 0;
    const int moveY = dy ? NextGridLine(reference.top, gridY, dy) - reference.top : 0;
    MoveControls(document_, document_.Selection(), moveX, moveY);
    return true;
}

}  // namespace corvane
