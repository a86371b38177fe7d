/*
 * Keeps tool windows. Attach subclasses the window, takes the frame's docked callback and enters
 * the keeper in a shared list that one process-wide focus hook watches. Init makes the window
 * floating, gives the frame the four docking places, and through ReadFormPosition floats or docks
 * it as the settings say. SaveFormPosition writes the floating rectangle, visibility, docking
 * place and docked size back in twips. While Init runs, the places and the keeper are marked
 * loading so that layout waits for one Relayout at the end. After Release or Leave, Init must run
 * again before positions are read or saved.
 */
#include "docking/clsForm.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "base/MainWindowServices.h"
#include "base/Settings.h"
#include "base/WindowPlace.h"
#include "docking/DockingForm.h"
#include "docking/DockingPlace.h"

namespace {

constexpr int kTwipsPerPixel = 15;
// Indexed like main_.Place: 0 left, 1 right, 2 bottom, 3 top. The frame's docking numbers are
// these indexes plus one.
constexpr const wchar_t* kPlaceNames[] = {L"Left", L"Right", L"Bottom", L"Top"};

// Reads each child's WS_VISIBLE style instead of calling IsWindowVisible, because the place itself
// may be hidden while its child is still meant to show.
bool HasVisibleChild(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) return true;
    return false;
}

// Every keeper, for the focus watch: a frame looks active while the focus is in its window.
std::vector<clsForm*>& Keepers() {
    // Shared by all keepers. The focus hook is installed by the first Attach and removed by the
    // destructor of the last keeper in the list.
    static std::vector<clsForm*> keepers;
    return keepers;
}
HWINEVENTHOOK focusHook = nullptr;

}  // namespace

void CALLBACK clsForm::FocusMoved(HWINEVENTHOOK, DWORD, HWND focus, LONG, LONG, DWORD, DWORD) {
    for (clsForm* keeper : Keepers()) {
        if (!keeper->window_ || !keeper->frame_) continue;
        // A docked frame goes inactive when the focus moves elsewhere inside the main window. A
        // floating frame is only ever switched on here; its WM_ACTIVATE switches it off.
        const bool inside = focus && (focus == keeper->window_ || IsChild(keeper->window_, focus));
        // A floating window follows its activation; focus elsewhere in the program leaves it as it is.
        if (inside || (keeper->IsDocked() && focus && GetAncestor(focus, GA_ROOT) == keeper->main_.MainHandle()))
            keeper->frame_->SetActive(inside);
    }
}

clsForm::clsForm(MainWindowServices& main, std::wstring name) : main_(main), name_(std::move(name)) {}

clsForm::~clsForm() {
    auto& keepers = Keepers();
    keepers.erase(std::remove(keepers.begin(), keepers.end(), this), keepers.end());
    // The last keeper to go takes the process-wide hook with it.
    if (keepers.empty() && focusHook) {
        UnhookWinEvent(focusHook);
        focusHook = nullptr;
    }
    // Clears the frame's callback, which captured this keeper, before the keeper is gone.
    if (frame_) frame_->docked = nullptr;
    if (window_) RemoveWindowSubclass(window_, &clsForm::WindowSubclass, 0);
}

void clsForm::Attach(HWND window, DockingForm* frame) {
    window_ = window;
    frame_ = frame;
    if (frame_) frame_->docked = [this](const std::wstring&, int number) { OnDocked(number); };
    if (window_) SetWindowSubclass(window_, &clsForm::WindowSubclass, 0, reinterpret_cast<DWORD_PTR>(this));
    // Attach may be called again; the check keeps one entry per keeper.
    if (std::find(Keepers().begin(), Keepers().end(), this) == Keepers().end()) Keepers().push_back(this);
    // Out-of-context focus events for every thread of this process only.
    if (!focusHook)
        focusHook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &clsForm::FocusMoved,
                                    GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
}

LRESULT CALLBACK clsForm::WindowSubclass(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
    auto* keeper = reinterpret_cast<clsForm*>(self);
    switch (message) {
    case WM_ACTIVATE:
        // A floating window shows its frame active while it is.
        if (keeper->frame_) keeper->frame_->SetActive(LOWORD(w) != WA_INACTIVE);
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, &clsForm::WindowSubclass, 0);
        keeper->window_ = nullptr;
        // Clearing initialised_ makes ReadFormPosition, SaveFormPosition and Release do nothing
        // until Init runs again, and Init returns early while window_ is null.
        keeper->initialised_ = false;
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, w, l);
}

DockingPlace* clsForm::HomePlace() const {
    // A docked window's parent is one of the places. For a floating window GetParent gives its
    // owner or nothing, and neither matches a place, so the result is null.
    HWND parent = window_ ? GetParent(window_) : nullptr;
    for (int i = 0; i < 4; ++i)
        if (DockingPlace* place = main_.Place(i); place && place->Handle() == parent) return place;
    return nullptr;
}

void clsForm::MakeFloating() {
    // A top-level tool window of the main window's, with a sizing border and no caption of
    // the system's: the docking frame is its caption.
    ::ShowWindow(window_, SW_HIDE);
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    if (style & WS_CHILD) {
        // Only a child is restyled and detached. WS_VISIBLE is dropped so the window stays hidden
        // until ShowWindow, and it gets a sizing border.
        SetWindowLongPtrW(window_, GWL_STYLE, (style & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN);
        SetParent(window_, nullptr);
    }
    // The main window becomes the owner, so the floating window stays above it.
    SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main_.MainHandle()));
    SetWindowLongPtrW(window_, GWL_EXSTYLE, GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    // SWP_FRAMECHANGED makes the new styles and frame take effect without moving the window.
    SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The place the window left may now be empty, so the main window lays itself out again.
    main_.Relayout();
}

void clsForm::Float(const RECT& place) {
    SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void clsForm::Init(bool dockable, const ToolWindowDefaults& defaults) {
    if (!window_) return;
    defaults_ = defaults;
    dockable_ = dockable;
    loading_ = true;
    for (int i = 0; i < 4; ++i)
        if (DockingPlace* place = main_.Place(i)) place->SetInLoading(true);
    // Undocking first means MakeFloating always starts from a window outside the places.
    if (frame_ && frame_->IsDocked()) frame_->Undock();
    MakeFloating();
    if (frame_) {
        // Clearing before adding lets Init run again after Leave without listing a place twice.
        frame_->ClearDockingPlaces();
        for (int i = 0; i < 4; ++i)
            if (DockingPlace* place = main_.Place(i)) frame_->AddDockingPlace(*place, kPlaceNames[i]);
        frame_->SetDocking(dockable);
        frame_->floatingSize = [this] {
            const SettingsStore& settings = SettingsStore::Instance();
            // A default floating size of 200 pixels becomes a 3000-twip fallback; a stored 4500
            // twips then gives 300 pixels.
            const long width = defaults_.floatingSize.cx > 0 ? defaults_.floatingSize.cx * kTwipsPerPixel : 2000;
            const long height = defaults_.floatingSize.cy > 0 ? defaults_.floatingSize.cy * kTwipsPerPixel : 4000;
            return SIZE{settings.GetLong(kSection, Key(L"_Width"), width, 0, kLargestPlaceTwips) / kTwipsPerPixel,
                        settings.GetLong(kSection, Key(L"_Height"), height, 0, kLargestPlaceTwips) / kTwipsPerPixel};
        };
    }
    // Set before ReadFormPosition, which returns early while it is false.
    initialised_ = true;
    ReadFormPosition();
    for (int i = 0; i < 4; ++i)
        if (DockingPlace* place = main_.Place(i)) place->SetInLoading(false);
    loading_ = false;
    // The single layout that was held back while every place was loading.
    main_.Relayout();
    if (layoutChanged) layoutChanged();
}

void clsForm::ReadFormPosition() {
    if (!initialised_) return;
    const SettingsStore& settings = SettingsStore::Instance();
    const long big = kLargestPlaceTwips;
    const long defaultWidth = defaults_.floatingSize.cx > 0 ? defaults_.floatingSize.cx * kTwipsPerPixel : 2000;
    const long defaultHeight = defaults_.floatingSize.cy > 0 ? defaults_.floatingSize.cy * kTwipsPerPixel : 4000;
    // A window minimised when the environment closed opens normal; none is placed off the
    // screen's top-left.
    const long left = std::max(0L, settings.GetLong(kSection, Key(L"_Left"), 600, -big, big)) / kTwipsPerPixel;
    const long top = std::max(0L, settings.GetLong(kSection, Key(L"_Top"), 600, -big, big)) / kTwipsPerPixel;
    const long width = settings.GetLong(kSection, Key(L"_Width"), defaultWidth, 0, big) / kTwipsPerPixel;
    const long height = settings.GetLong(kSection, Key(L"_Height"), defaultHeight, 0, big) / kTwipsPerPixel;
    // If the work area cannot be read, the 1024×768 rectangle stands in.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Never placed before: just inside the main window's documents area.
    POINT origin{work.left + 40, work.top + 40};
    // With a documents area, the first place is 16 pixels inside its client corner, turned into
    // screen coordinates.
    if (HWND documents = main_.ClientWindow()) {
        origin = POINT{16, 16};
        ClientToScreen(documents, &origin);
    }
    // Without default sizes the fallback is 2000/15 = 133 by 4000/15 = 266 pixels.
    const RECT fallback{origin.x, origin.y, origin.x + defaultWidth / kTwipsPerPixel, origin.y + defaultHeight / kTwipsPerPixel};
    const bool stored = !settings.GetString(kSection, Key(L"_Left")).empty();
    Float(stored ? ReachablePlace(RECT{left, top, left + width, top + height}, work, fallback)
                 : ReachablePlace(fallback, work, fallback));

    bool visible = defaults_.visible;
    if (frame_) {
        visible = settings.GetLong(kSection, Key(L"_Visible"), defaults_.visible ? 1 : 0) != 0;
        // -1 means nothing stored; 0 is floating and 1 to 4 name a docking place.
        long dockedTo = settings.GetLong(kSection, Key(L"_DockedTo"), -1, -1, 4);
        if (dockedTo == -1) {
            // Never stored: the window's own edge when free, else the first free place.
            dockedTo = 0;
            // For example, a window that prefers place 2 (bottom) while it is free gets 3.
            // Otherwise it gets the first free place, and when every place is taken dockedTo stays
            // 0 and the window floats.
            DockingPlace* preferred = main_.Place(defaults_.place);
            if (preferred && !preferred->IsDocked()) {
                dockedTo = defaults_.place + 1;
            } else {
                for (int i = 0; i < 4 && !dockedTo; ++i)
                    if (DockingPlace* place = main_.Place(i); place && !place->IsDocked()) dockedTo = i + 1;
            }
        }
        // A window that is not dockable floats whatever was stored.
        if (dockable_ && dockedTo >= 1 && dockedTo <= 4) {
            if (DockingPlace* place = main_.Place(static_cast<int>(dockedTo) - 1)) {
                // The key follows the side: a stored 3000 twips gives SetSize 200 pixels, which it
                // may refuse. A stored 0 keeps the place's current size.
                const long size = settings.GetLong(kSection, Key(SizedByWidth(place->Side()) ? L"_DockWidth" : L"_DockHeight"),
                                                   0, 0, big);
                if (size > 0) place->SetSize(size / kTwipsPerPixel);
                frame_->Dock(static_cast<int>(dockedTo));
            }
        }
    }
    // Shown only after it is placed or docked, so it appears once, where it belongs.
    ShowWindow(visible);
    // The docked window is fitted to its place after the place is shown.
    if (DockingPlace* place = frame_ ? frame_->DockedPlace() : nullptr) place->ResizeDocked();
}

void clsForm::SaveFormPosition() {
    if (!initialised_ || !window_ || !IsWindow(window_)) return;
    const SettingsStore& settings = SettingsStore::Instance();
    const int docked = IsDocked();
    // The floating place is what "_Left" and the others keep: a docked window that floats
    // again goes back there.
    if (!docked && !IsIconic(window_)) {
        RECT place{};
        GetWindowRect(window_, &place);
        settings.SaveLong(kSection, Key(L"_WindowState"), 0);
        settings.SaveLong(kSection, Key(L"_Left"), place.left * kTwipsPerPixel);
        settings.SaveLong(kSection, Key(L"_Top"), place.top * kTwipsPerPixel);
        settings.SaveLong(kSection, Key(L"_Width"), (place.right - place.left) * kTwipsPerPixel);
        settings.SaveLong(kSection, Key(L"_Height"), (place.bottom - place.top) * kTwipsPerPixel);
    }
    settings.SaveLong(kSection, Key(L"_Visible"), IsShown() ? 1 : 0);
    if (!frame_) return;
    // 0 when floating, else 1 to 4. The docked size is saved in twips, so 200 pixels are stored as
    // 3000.
    settings.SaveLong(kSection, Key(L"_DockedTo"), docked);
    if (DockingPlace* place = frame_->DockedPlace()) {
        settings.SaveLong(kSection, Key(SizedByWidth(place->Side()) ? L"_DockWidth" : L"_DockHeight"),
                          place->Size() * kTwipsPerPixel);
    }
}

bool clsForm::IsShown() const {
    if (!window_ || !(GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE)) return false;
    HWND parent = GetParent(window_);
    // A floating window counts as shown by its own style; a docked one also needs its place to be
    // visible.
    return !(GetWindowLongPtrW(window_, GWL_STYLE) & WS_CHILD) || IsWindowVisible(parent);
}

void clsForm::ShowWindow(bool show) {
    if (!window_) return;
    DockingPlace* place = HomePlace();
    const bool inPlace = place != nullptr;
    if (inPlace) {
        // The place is shown before the window, and SW_SHOWNA takes the activation from neither.
        if (show) {
            ::ShowWindow(place->Handle(), SW_SHOWNA);
            ::ShowWindow(window_, SW_SHOWNA);
        } else {
            ::ShowWindow(window_, SW_HIDE);
            // The place is hidden only when none of its children is still shown.
            if (!HasVisibleChild(place->Handle())) ::ShowWindow(place->Handle(), SW_HIDE);
        }
        // During Init the layout is left to Init's single Relayout.
        if (!loading_) main_.Relayout();
        place->ResizeDocked();
    } else if (!(GetWindowLongPtrW(window_, GWL_STYLE) & WS_CHILD)) {
        if (show) {
            EnableWindow(window_, TRUE);
            // HWND_TOP with SWP_SHOWWINDOW shows the window above its siblings without activating
            // it.
            SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            ::ShowWindow(window_, SW_HIDE);
        }
    }
}

void clsForm::SetDockable(bool dockable) {
    if (dockable == dockable_) return;
    dockable_ = dockable;
    // Before Init only the flag changes, and Init applies it.
    if (!initialised_ || !frame_) return;
    if (!dockable && frame_->IsDocked()) frame_->Undock();
    frame_->SetDocking(dockable);
    if (!frame_->IsDocked()) {
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
        // A floating window gets its sizing border back if it has lost it.
        if (!(style & WS_CHILD) && !(style & WS_THICKFRAME)) {
            SetWindowLongPtrW(window_, GWL_STYLE, style | WS_THICKFRAME);
            SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
    }
}

int clsForm::IsDocked() const { return frame_ ? frame_->IsDocked() : 0; }

void clsForm::OnDocked(int number) {
    // A negative number from the frame means the window floats again.
    if (number < 0 && window_) {
        // Floating again: back in front of the main window, where the frame put it.
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
        if (!(style & WS_THICKFRAME) && !(style & WS_CHILD)) SetWindowLongPtrW(window_, GWL_STYLE, style | WS_THICKFRAME);
        SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main_.MainHandle()));
        SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (!loading_) main_.Relayout();
    if (DockingPlace* place = frame_ ? frame_->DockedPlace() : nullptr) place->ResizeDocked();
    if (layoutChanged) layoutChanged();
}

void clsForm::Release() {
    if (!initialised_) return;
    SaveFormPosition();
    // Saved before docking is switched off, so the docking place and size are still recorded.
    if (frame_) {
        frame_->SetDocking(false);
        frame_->docked = nullptr;
    }
    initialised_ = false;
}

void clsForm::Leave() {
    // Nothing is saved: the window only leaves the places, and Init takes it back.
    if (frame_ && frame_->IsDocked()) frame_->Undock();
    initialised_ = false;
}
