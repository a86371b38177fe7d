/*
 * Draws a tool window's docking frame and runs both mouse interactions it owns: pressing its close
 * button, and dragging the whole tool window to float it elsewhere or drop it into a free docking
 * place. Places are offered in order and numbered from 1; dockedIn_ holds that number, or 0 while
 * floating. Docking calls DockingPlace::Dock on the container and switches the look to a grip
 * strip; undocking restores the caption. The dragging code gets the candidate rectangles from
 * DockingGeometry, and the callbacks docked, closeButton and floatingSize report back to the
 * owner.
 */
#include "docking/DockingForm.h"

#include <windowsx.h>

#include <algorithm>

#include "docking/DockingPlace.h"

namespace {

constexpr wchar_t kClassName[] = L"QuillonDockingFrame";

int CaptionHeight() { return GetSystemMetrics(SM_CYSMCAPTION); }

}  // namespace

DockingForm::~DockingForm() {
    // Ending the frame switches docking off and forgets the places.
    places_.clear();
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

// The class is registered once per process; the window is created with this as the creation
// parameter and at zero size, because Place sizes it later.
bool DockingForm::Create(HWND container, const std::wstring& caption) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DockingForm::WindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        registered = RegisterClassW(&windowClass) != 0;
    }
    container_ = container;
    caption_ = caption;
    return CreateWindowExW(0, kClassName, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                           container, nullptr, GetModuleHandleW(nullptr), this) != nullptr;
}

void DockingForm::AddDockingPlace(DockingPlace& place, const std::wstring& name) { places_.push_back({&place, name}); }

void DockingForm::ClearDockingPlaces() {
    places_.clear();
    dockedIn_ = 0;
}

// Converts the 1-based dockedIn_ to an index and returns null while floating or when the number no
// longer matches an offered place.
DockingPlace* DockingForm::DockedPlace() const {
    return dockedIn_ >= 1 && static_cast<size_t>(dockedIn_) <= places_.size() ? places_[dockedIn_ - 1].place : nullptr;
}

void DockingForm::SetDocking(bool docking) {
    if (docking == docking_) return;
    docking_ = docking;
    // The frame change applies only while the window floats, has a container and may be sized.
    if (!container_ || !sizeableFrame_ || dockedIn_) return;
    const LONG_PTR style = GetWindowLongPtrW(container_, GWL_STYLE);
    if (style & WS_CHILD) return;  // the frame belongs to a floating window only
    SetWindowLongPtrW(container_, GWL_STYLE, style | WS_THICKFRAME);
    // SWP_FRAMECHANGED makes Windows recompute the non-client area, so the added sizing border
    // appears at once.
    SetWindowPos(container_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void DockingForm::Dock(int number) {
    // Refused while docking is off, for a number outside 1..places, or while already docked;
    // EndDrag undocks first for this reason.
    if (!docking_ || number < 1 || static_cast<size_t>(number) > places_.size() || dockedIn_) return;
    DockingPlace& place = *places_[number - 1].place;
    // A place already holding another window is not taken.
    if (place.IsDocked()) return;
    if (container_) place.Dock(container_);
    dockedIn_ = number;
    SetLook(LookOfSide(place.Side()));
    if (docked) docked(places_[number - 1].name, number);
}

void DockingForm::Undock() {
    DockingPlace* place = DockedPlace();
    if (!place || !docking_) return;
    place->Undock();
    dockedIn_ = 0;
    SetLook(FrameLook::Caption);
    // The empty name and -1 tell the owner the window floats again.
    if (docked) docked(L"", -1);
}

void DockingForm::SetLook(FrameLook look) {
    look_ = look;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void DockingForm::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Example: Caption look, width 200, caption height 15 gives a frame of {0,0,200,15}, and the
// content rectangle returned starts at y 15.
RECT DockingForm::Place(int width, int height) {
    parts_ = PlaceFrame(look_, width, height, CaptionHeight());
    if (hwnd_) {
        MoveWindow(hwnd_, parts_.frame.left, parts_.frame.top, parts_.frame.right - parts_.frame.left,
                   parts_.frame.bottom - parts_.frame.top, TRUE);
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    return ContentBesideFrame(look_, parts_.frame, width, height);
}

// ---- painting ----

void DockingForm::PaintCloseButton(HDC dc) {
    if (!parts_.closeShown) return;
    RECT button = parts_.close;
    DrawFrameControl(dc, &button, DFC_CAPTION, DFCS_CAPTIONCLOSE | (closePushed_ ? DFCS_PUSHED : 0));
}

void DockingForm::Paint(HDC dc) {
    RECT area{};
    GetClientRect(hwnd_, &area);
    if (look_ == FrameLook::Caption) {
        FillRect(dc, &area, GetSysColorBrush(active_ ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active_ ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        QuilSelection font(dc, GetStockObject(DEFAULT_GUI_FONT));
        // The caption text stops 2 pixels short of the close button so it never runs under it.
        RECT text{2, 0, parts_.closeShown ? parts_.close.left - 2 : area.right, area.bottom};
        DrawTextW(dc, caption_.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    } else {
        FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
        // Two raised grip bars along the strip, from beside the close button to near its end.
        const bool vertical = look_ == FrameLook::VerticalGrip;
        // Example: a VerticalGrip with the close button ending at y 12 starts the bars at y 14;
        // with no button they start at 2.
        const int start = parts_.closeShown ? (vertical ? parts_.close.bottom : 0) + 2 : 2;
        const int end = vertical ? area.bottom - 2 : (parts_.closeShown ? parts_.close.left : area.right) - 2;
        for (int first : {3, 7}) {
            RECT bar = vertical ? RECT{first, start, first + 3, end} : RECT{start, first, end, first + 3};
            // On a strip too short for them the bars come out empty and are skipped.
            if (bar.right > bar.left && bar.bottom > bar.top) DrawEdge(dc, &bar, BDR_RAISEDINNER, BF_RECT);
        }
    }
    PaintCloseButton(dc);
}

// ---- dragging ----

std::vector<DropPlace> DockingForm::DropPlaces() const {
    std::vector<DropPlace> drops;
    // Kept in offered order so that index + 1 is the number ChooseDockTarget and Dock use.
    for (const Offered& offered : places_) drops.push_back({offered.place->LandingZone(), offered.place->IsDocked()});
    return drops;
}

int DockingForm::TargetAt(POINT cursor) const { return docking_ ? ChooseDockTarget(DropPlaces(), cursor, dockedIn_) : -1; }

RECT DockingForm::OutlineAt(POINT cursor) const {
    SIZE size{startRect_.right - startRect_.left, startRect_.bottom - startRect_.top};
    // A docked window is about to float, so the outline takes the size it will have then instead
    // of its docked rectangle.
    if (dockedIn_ && floatingSize) size = floatingSize();
    // A window picked up by its frame keeps its grab point inside the frame it will have.
    POINT grab = grab_;
    // Example: grabbed 300 pixels into a docked strip but floating only 200 wide, grab.x becomes
    // 199, so the cursor stays over the outline.
    grab.x = std::min<LONG>(grab.x, std::max<LONG>(0, size.cx - 1));
    grab.y = std::min<LONG>(grab.y, std::max<LONG>(0, size.cy - 1));
    return FloatingOutline(cursor, grab, size, minSize_);
}

bool DockingForm::OverOwnPlace(POINT cursor) const {
    const DockingPlace* own = DockedPlace();
    if (!own) return false;
    const RECT zone = own->LandingZone();
    return PtInRect(&zone, cursor) != FALSE;
}

void DockingForm::ShowOutlineAt(POINT cursor) {
    const int target = TargetAt(cursor);
    // A free place under the cursor wins; next comes the window's own place, then the floating
    // outline.
    if (target > 0) outline_.Show(places_[target - 1].place->LandingZone(), 5);
    else if (OverOwnPlace(cursor)) outline_.Show(DockedPlace()->LandingZone(), 5);
    else outline_.Show(OutlineAt(cursor), 2);
}

void DockingForm::EndDrag(bool drop) {
    if (!dragging_) return;
    dragging_ = false;
    outline_.Hide();
    if (GetCapture() == hwnd_) ReleaseCapture();
    // Focus was taken at the start of the drag so Escape could cancel it; it goes back whether or
    // not the drop applies.
    if (focusBeforeDrag_ && IsWindow(focusBeforeDrag_)) SetFocus(focusBeforeDrag_);
    focusBeforeDrag_ = nullptr;
    if (!drop) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    const int target = TargetAt(cursor);
    // Both are computed from the cursor at release, not from the last mouse move.
    const RECT floating = OutlineAt(cursor);
    // Dropped on the place it is docked in: it stays.
    if (target < 0 && OverOwnPlace(cursor)) return;
    // A floating window released where its outline equals its starting rectangle has not moved, so
    // nothing changes.
    if (target == dockedIn_ || (target < 0 && dockedIn_ == 0 && EqualRect(&floating, &startRect_))) return;
    // The window leaves its old place first, so the owner hears docked("", -1) before the new
    // docked(name, number).
    if (dockedIn_) Undock();
    if (target > 0 && docking_) {
        Dock(target);
        return;
    }
    // A window dropped where no free place is floats there, keeping its size.
    if (container_)
        SetWindowPos(container_, nullptr, floating.left, floating.top, floating.right - floating.left,
                     floating.bottom - floating.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT DockingForm::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so skipping the erase avoids flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        Paint(dc);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // Pressing the close button captures the mouse so that its release is seen even outside
        // the window.
        if (parts_.closeShown && PtInRect(&parts_.close, at)) {
            closeHeld_ = closePushed_ = true;
            SetCapture(hwnd_);
            InvalidateRect(hwnd_, &parts_.close, FALSE);
            return 0;
        }
        // Without a container or with moving switched off, a press outside the button does
        // nothing.
        if (!container_ || !moveable_) return 0;
        GetWindowRect(container_, &startRect_);
        if (dockedIn_) InflateRect(&startRect_, 2, 2);
        POINT cursor{};
        GetCursorPos(&cursor);
        grab_ = POINT{cursor.x - startRect_.left, cursor.y - startRect_.top};
        dragging_ = true;
        SetActive(true);
        // Escape takes the window back: the keys come here while it is dragged.
        focusBeforeDrag_ = SetFocus(hwnd_);
        SetCapture(hwnd_);
        ShowOutlineAt(cursor);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (closeHeld_) {
            POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            const bool inside = PtInRect(&parts_.close, at) != FALSE;
            // The button shows pushed only while the held cursor is over it and repaints only when
            // that changes.
            if (inside != closePushed_) {
                closePushed_ = inside;
                InvalidateRect(hwnd_, &parts_.close, FALSE);
            }
            return 0;
        }
        if (dragging_) {
            POINT cursor{};
            GetCursorPos(&cursor);
            ShowOutlineAt(cursor);
            return 0;
        }
        break;
    }
    case WM_LBUTTONUP: {
        if (closeHeld_) {
            POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
            closeHeld_ = closePushed_ = false;
            if (GetCapture() == hwnd_) ReleaseCapture();
            InvalidateRect(hwnd_, &parts_.close, FALSE);
            // Like a standard button, the close callback fires only if the release is over the
            // button.
            if (PtInRect(&parts_.close, at) && closeButton) closeButton();
            return 0;
        }
        if (dragging_) {
            EndDrag(true);
            return 0;
        }
        break;
    }
    case WM_KEYDOWN:
        if (w == VK_ESCAPE && dragging_) {
            EndDrag(false);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Capture taken by another window cancels a drag without dropping and releases the close
        // button.
        if (reinterpret_cast<HWND>(l) != hwnd_) {
            if (dragging_) EndDrag(false);
            if (closeHeld_) {
                closeHeld_ = closePushed_ = false;
                InvalidateRect(hwnd_, &parts_.close, FALSE);
            }
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
