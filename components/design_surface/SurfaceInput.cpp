// Mouse and keyboard: what lies under the pointer, and which gesture or command a press,
// a move, a release or a key starts.
#include <algorithm>
#include <cstdio>

#include "FormEditing.h"
#include "SurfaceWindow.h"

namespace corvane {
namespace {

// Reads only the Shift and Ctrl bits of the mouse message's key flags.
GestureModifiers ModifiersOf(WPARAM keys) {
    GestureModifiers modifiers;
    modifiers.shift = (keys & MK_SHIFT) != 0;
    modifiers.control = (keys & MK_CONTROL) != 0;
    return modifiers;
}

// GetKeyState sets the high bit, which makes the result negative, while the key is down.
bool KeyHeld(int key) { return GetKeyState(key) < 0; }

// Alt is not among the mouse key flags, so it is read from the keyboard state instead.
int ShiftState(WPARAM keys) {
    return ((keys & MK_SHIFT) ? kShiftDown : 0) | ((keys & MK_CONTROL) ? kCtrlDown : 0) | (KeyHeld(VK_MENU) ? kAltDown : 0);
}

LPCSTR CursorFor(Handle handle) {
    switch (handle) {
    // Each handle gets the two-way arrow along the direction it drags, with corners getting
    // diagonal arrows.
    case Handle::TopLeft: case Handle::BottomRight: return IDC_SIZENWSE;
    case Handle::TopRight: case Handle::BottomLeft: return IDC_SIZENESW;
    case Handle::Top: case Handle::Bottom: return IDC_SIZENS;
    case Handle::Left: case Handle::Right: return IDC_SIZEWE;
    case Handle::None: break;
    }
    return IDC_ARROW;
}

}  // namespace

GestureHit SurfaceWindow::HitAt(int x, int y) const {
    GestureHit hit;
    // The handles of the selection first: they lie over whatever is drawn there.
    const auto& selection = document_.Selection();
    // The walk starts at the end of the selection, so where handles overlap, the later-selected
    // control's handle wins.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        const LiveControl* live = live_.Find(*it);
        if (!live) continue;
        // Handles are tested in window pixels against the zoomed rectangle, while controls below
        // are tested in form pixels.
        const Handle handle = HandleAt(ToWindow(live->rect, zoom_), x, y);
        if (handle != Handle::None) {
            hit.handle = handle;
            hit.handleOwner = *it;
            break;
        }
    }
    hit.control = live_.HitTest(ToForm(x, zoom_), ToForm(y, zoom_));
    return hit;
}

void SurfaceWindow::OnButtonDown(int button, WPARAM keys, int x, int y, bool doubleClick) {
    // Takes the focus so arrow keys and shortcuts reach OnKeyDown after a click.
    if (GetFocus() != window_) ::SetFocus(window_);
    const int formX = ToForm(x, zoom_), formY = ToForm(y, zoom_);
    if (button == kLeftButton) {
        gestures_.Press(formX, formY, HitAt(x, y), ModifiersOf(keys));
        // Capture is taken only when a gesture started (a Ctrl-click that deselects starts none),
        // so moves outside the window still arrive.
        if (gestures_.Kind() != GestureKind::None) SetCapture(window_);
        RefreshOverlays();
        // The double-click event fires after the press has been handled as an ordinary press.
        if (doubleClick && events.DblClick) events.DblClick();
        return;
    }
    // A right press during a gesture is ignored. Otherwise an unselected control is selected alone
    // and the bare form clears the selection.
    if (button == kRightButton && gestures_.Kind() == GestureKind::None) {
        // The popup menu acts on what was clicked.
        const ControlId id = live_.HitTest(formX, formY);
        if (id == kNoControl) document_.SelectAll(false);
        else if (!document_.IsSelected(id)) document_.Select(id, SelectMode::Replace);
        RefreshOverlays();
    }
}

void SurfaceWindow::OnMouseMove(int x, int y) {
    // Moves with no gesture in progress do nothing here; the cursor shape comes from OnSetCursor.
    if (gestures_.Kind() == GestureKind::None) return;
    gestures_.Drag(ToForm(x, zoom_), ToForm(y, zoom_));
    RefreshOverlays();
}

void SurfaceWindow::OnButtonUp(int button, WPARAM keys, int x, int y) {
    const int formX = ToForm(x, zoom_), formY = ToForm(y, zoom_);
    if (button == kLeftButton && gestures_.Kind() != GestureKind::None) {
        gestures_.Release(formX, formY);
        if (GetCapture() == window_) ReleaseCapture();
        RefreshOverlays();
    }
    // MouseUp is raised for every button, whether or not a gesture ended.
    if (events.MouseUp) events.MouseUp(button, ShiftState(keys), formX, formY);
}

bool SurfaceWindow::OnKeyDown(WPARAM key) {
    // Key messages carry no modifier flags, so they are read from the keyboard state.
    const bool control = KeyHeld(VK_CONTROL), shift = KeyHeld(VK_SHIFT);
    const GestureModifiers modifiers{shift, control};
    // Clipboard commands get the top-level window as their owner.
    const HWND owner = GetAncestor(window_, GA_ROOT);
    bool handled = true;
    switch (key) {
    case VK_LEFT: gestures_.Arrow(-1, 0, modifiers); break;
    case VK_RIGHT: gestures_.Arrow(1, 0, modifiers); break;
    case VK_UP: gestures_.Arrow(0, -1, modifiers); break;
    case VK_DOWN: gestures_.Arrow(0, 1, modifiers); break;
    case VK_DELETE: Delete(); break;
    case VK_TAB: SelectInTabOrder(shift ? -1 : 1); break;
    case VK_ESCAPE:
        // Escape undoes the most specific thing first: a gesture in progress, then a tool, then
        // the selection.
        if (gestures_.Kind() != GestureKind::None) {
            gestures_.Cancel();
            if (GetCapture() == window_) ReleaseCapture();
        } else if (gestures_.Tool() != 0) {
            SetTool(0, {});
        } else {
            document_.SelectAll(false);
        }
        break;
    default:
        handled = false;
        // Without Ctrl, any other key is left unhandled for the caller.
        if (!control) break;
        handled = true;
        switch (key) {
        case 'A': SelectAll(true); break;
        // Ctrl+Shift+Z redoes, as Ctrl+Y does.
        case 'Z': shift ? Redo() : Undo(); break;
        case 'Y': Redo(); break;
        case 'X': Cut(owner); break;
        case 'C': Copy(owner); break;
        case 'V': Paste(owner); break;
        case 'D': Duplicate(); break;
        default: handled = false; break;
        }
    }
    RefreshOverlays();
    return handled;
}

void SurfaceWindow::SelectInTabOrder(int direction) {
    std::vector<ControlId> order = TabOrder(document_);
    if (order.empty()) return;
    const auto& selection = document_.Selection();
    // If the first selected control is not in the tab order, the walk starts from the first or
    // last entry, depending on the direction.
    auto at = selection.empty() ? order.end() : std::find(order.begin(), order.end(), selection.front());
    std::size_t next = 0;
    if (at == order.end()) next = direction > 0 ? 0 : order.size() - 1;
    else next = (static_cast<std::size_t>(at - order.begin()) + order.size() + direction) % order.size();
    document_.Select(order[next], SelectMode::Replace);
}

bool SurfaceWindow::OnSetCursor() {
    POINT point{};
    GetCursorPos(&point);
    ScreenToClient(window_, &point);
    LPCSTR cursor = IDC_ARROW;
    // With a tool, the crosshair shows everywhere and nothing is hit-tested.
    if (gestures_.Tool() != 0) {
        cursor = IDC_CROSS;
    } else {
        const GestureHit hit = HitAt(point.x, point.y);
        if (hit.handle != Handle::None) cursor = CursorFor(hit.handle);
        else if (hit.control != kNoControl && document_.IsSelected(hit.control)) cursor = IDC_SIZEALL;
    }
    SetCursor(LoadCursorA(nullptr, cursor));
    return true;
}

void SurfaceWindow::StatusFor(const Rect& rect) {
    if (!events.SetStatusText) return;
    char text[96];
    // snprintf truncates to the 96-byte buffer and always ends the text.
    std::snprintf(text, sizeof text, "%d, %d - %d x %d", rect.left, rect.top, rect.Width(), rect.Height());
    events.SetStatusText(text);
}

// ---- what the gestures report ----

bool SurfaceWindow::TrackFinished(const Rect& rect) {
    // With no handler the rectangle counts as not taken, so the gestures create the control
    // themselves.
    if (!events.TrackFinished) return false;
    const std::size_t before = document_.ControlCount();
    events.TrackFinished(rect.left, rect.top, rect.right, rect.bottom);
    // Taken when the document made a control or put the toolbox back to the pointer.
    return document_.ControlCount() != before || gestures_.Tool() == 0;
}

void SurfaceWindow::PositionChanging(const Rect& rect) {
    if (events.RequestPositionChange) events.RequestPositionChange(rect.left, rect.top, rect.right, rect.bottom);
    StatusFor(rect);
}

void SurfaceWindow::GestureDone(GestureKind kind, ControlId primary) {
    // Reports one property per gesture, Width after sizing and Left after moving, and nothing if
    // the control has gone.
    if (!events.PropertyChange || !document_.Find(primary)) return;
    PropertySet properties = Properties(primary);
    const char* name = kind == GestureKind::Size ? "(Width)" : "(Left)";
    events.PropertyChange(properties, name, properties.GetPropertyValue(name));
}

void SurfaceWindow::CreateWithTool(const std::string& kindKey, const Rect& rect) {
    CreateControlAt(kindKey, rect, kCreatedByTool);
}

}  // namespace corvane
