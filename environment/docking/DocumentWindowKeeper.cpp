/*
 * Keeps a document window where the last document of the same kind was. Init subclasses the
 * still-hidden window, reads its place and state from the settings store in twips (15 per pixel)
 * under keys made of the keeper's name and a suffix, and moves it there. ShowWindow then shows it
 * maximised or normal once and pulls a normal window back inside the documents area. The subclass
 * procedure saves the place when the window loses activation or gets WM_CLOSE, and forgets the
 * window on WM_NCDESTROY. Init has to come before ShowWindow, which uses the maximise flag that
 * Init sets.
 */
#include "docking/DocumentWindowKeeper.h"

#include <commctrl.h>

#include <algorithm>

#include "base/Settings.h"
#include "base/WindowPlace.h"
#include "docking/clsForm.h"

namespace {

constexpr int kTwipsPerPixel = 15;
// The values kept under "_WindowState". Only kNormal and kMaximised are ever saved; kMinimised
// lies inside the range Init accepts but opens as normal.
constexpr long kNormal = 0, kMinimised = 1, kMaximised = 2;
// A window whose left or top edge is not this far inside the documents area goes back to
// its edge.
constexpr int kReachable = 20;

}  // namespace

// Removes the subclass so the window is not left calling into a destroyed keeper. If the window
// was destroyed first, WM_NCDESTROY has already cleared window_ and nothing is removed here.
DocumentWindowKeeper::~DocumentWindowKeeper() {
    if (window_) RemoveWindowSubclass(window_, &DocumentWindowKeeper::WindowSubclass, 0);
}

void DocumentWindowKeeper::Init(HWND window) {
    // Taking a new window first unhooks the old one, so only one window carries this keeper's
    // subclass; a null window only detaches.
    if (window_) RemoveWindowSubclass(window_, &DocumentWindowKeeper::WindowSubclass, 0);
    window_ = window;
    if (!window_) return;
    SetWindowSubclass(window_, &DocumentWindowKeeper::WindowSubclass, 0, reinterpret_cast<DWORD_PTR>(this));

    const SettingsStore& settings = SettingsStore::Instance();
    const wchar_t* section = clsForm::kSection;
    if (settings.GetString(section, Key(L"_Left")).empty()) return;  // never stored: as the documents area placed it
    const long state = settings.GetLong(section, Key(L"_WindowState"), kNormal, kNormal, kMaximised);
    maximise_ = state == kMaximised;  // a minimised document opens normal
    const long big = kLargestPlaceTwips;
    // Negative stored values clamp to 0 before twips become pixels by integer division. For
    // example, 600 twips gives 40 pixels and -300 gives 0.
    const long left = std::max(0L, settings.GetLong(section, Key(L"_Left"), 600, -big, big)) / kTwipsPerPixel;
    const long top = std::max(0L, settings.GetLong(section, Key(L"_Top"), 600, -big, big)) / kTwipsPerPixel;
    const long width = settings.GetLong(section, Key(L"_Width"), 2000, 0, big) / kTwipsPerPixel;
    // The division truncates: 4000 twips gives 266 pixels, not 267.
    const long height = settings.GetLong(section, Key(L"_Height"), 4000, 0, big) / kTwipsPerPixel;
    RECT area{};
    // The documents area is the parent's client rectangle, so the stored place and the window's
    // own rectangle are both in the parent's client coordinates.
    GetClientRect(GetParent(window_), &area);
    RECT made{};
    GetWindowRect(window_, &made);
    // Converts the two corners of the rectangle from screen to parent coordinates. The place the
    // documents area gave the window goes to ReachablePlace beside the stored rectangle.
    MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&made), 2);
    const RECT place = ReachablePlace(RECT{left, top, left + width, top + height}, area, made);
    SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void DocumentWindowKeeper::ShowWindow() {
    if (!window_) return;
    ::ShowWindow(window_, maximise_ ? SW_SHOWMAXIMIZED : SW_SHOW);
    maximise_ = false;  // from now on the user's choice
    // Runs after showing because KeepInsideParent does nothing for a hidden, maximised or
    // minimised window. After a maximised show it changes nothing.
    KeepInsideParent();
}

void DocumentWindowKeeper::KeepInsideParent() {
    // A maximised or minimised window is left alone, so its normal place stays as it was stored.
    if (!IsWindowVisible(window_) || IsZoomed(window_) || IsIconic(window_)) return;
    RECT area{};
    GetClientRect(GetParent(window_), &area);
    RECT place{};
    GetWindowRect(window_, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(window_), reinterpret_cast<POINT*>(&place), 2);
    RECT kept = place;
    // A left edge outside the area, or within kReachable of its right side, moves to the area's
    // left edge and the width is kept. With an area 800 wide, a window at 790 (past 780) goes to
    // 0, and so does one at -30.
    if (kept.left < area.left || kept.left > area.right - kReachable) OffsetRect(&kept, area.left - kept.left, 0);
    if (kept.top < area.top || kept.top > area.bottom - kReachable) OffsetRect(&kept, 0, area.top - kept.top);
    // After the move the window is cut at the area's right and bottom edges. A window at 0 that is
    // 1000 wide, in an area 800 wide, ends at 800.
    kept.right = std::min(kept.right, area.right);
    kept.bottom = std::min(kept.bottom, area.bottom);
    if (!EqualRect(&kept, &place))
        SetWindowPos(window_, nullptr, kept.left, kept.top, kept.right - kept.left, kept.bottom - kept.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void DocumentWindowKeeper::SaveFormPosition() const {
    if (!window_ || !IsWindow(window_) || !IsWindowVisible(window_)) return;  // a hidden document keeps nothing
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // A minimised window saves nothing, so the place saved before it was minimised survives.
    if (!GetWindowPlacement(window_, &placement) || placement.showCmd == SW_SHOWMINIMIZED) return;
    // The normal place also for a maximised window: restoring it goes back there.
    const RECT& place = placement.rcNormalPosition;
    const SettingsStore& settings = SettingsStore::Instance();
    const wchar_t* section = clsForm::kSection;
    settings.SaveLong(section, Key(L"_WindowState"), IsZoomed(window_) ? kMaximised : kNormal);
    // The reverse of Init's conversion: 40 pixels are stored as 600 twips and read back as 40.
    settings.SaveLong(section, Key(L"_Left"), place.left * kTwipsPerPixel);
    settings.SaveLong(section, Key(L"_Top"), place.top * kTwipsPerPixel);
    settings.SaveLong(section, Key(L"_Width"), (place.right - place.left) * kTwipsPerPixel);
    settings.SaveLong(section, Key(L"_Height"), (place.bottom - place.top) * kTwipsPerPixel);
    settings.SaveLong(section, Key(L"_Visible"), 1);
}

LRESULT CALLBACK DocumentWindowKeeper::WindowSubclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR,
                                                      DWORD_PTR self) {
    auto* keeper = reinterpret_cast<DocumentWindowKeeper*>(self);
    switch (message) {
    case WM_NCACTIVATE:
        // WM_NCACTIVATE with w false means the window is losing the activation.
        if (!w) keeper->SaveFormPosition();
        break;
    case WM_CLOSE:
        // Before the document asks whether to save, and whatever it answers.
        keeper->SaveFormPosition();
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, &DocumentWindowKeeper::WindowSubclass, 0);
        // With window_ cleared, SaveFormPosition, ShowWindow and the destructor all find no
        // window.
        keeper->window_ = nullptr;
        break;
    default:
        break;
    }
    // Every message still goes on down the subclass chain; the keeper only watches.
    return DefSubclassProc(window, message, w, l);
}
