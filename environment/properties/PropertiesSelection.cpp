// frmPropertiesEx: what is on show, the rebuild timer, the in-place value update and the
// controls drop-down.
#include "properties/frmPropertiesEx.h"

#include <algorithm>

#include "base/Utf8.h"
#include "components/FormSurface.h"
#include "properties/PropertiesIds.h"

using namespace properties_ids;

namespace {

// Builds one PropertySet per id in the document's selection, skipping ids the document can no
// longer find, so the result can be shorter than the selection.
std::vector<corvane::PropertySet> SelectedSets(FormSurface& surface) {
    std::vector<corvane::PropertySet> sets;
    corvane::FormDocument& document = surface.Document();
    for (const corvane::ControlId id : document.Selection())
        if (document.Find(id)) sets.emplace_back(document, id);
    return sets;
}

}  // namespace

// Every use of surface_ below checks this first, so a form window that has been destroyed is
// noticed before its surface pointer is used.
bool frmPropertiesEx::SurfaceAlive() const { return surface_ && surfaceWindow_ && IsWindow(surfaceWindow_); }

void frmPropertiesEx::TakeSurface(FormSurface* surface) {
    // The old subscription is only removed while its surface is still alive, and observer_ is
    // cleared either way. The window handle is cached so that SurfaceAlive can later see the
    // window disappear.
    if (observer_ && SurfaceAlive()) surface_->Document().Unsubscribe(observer_);
    observer_ = 0;
    surface_ = surface;
    surfaceWindow_ = surface ? surface->Window() : nullptr;
    if (!surface_) return;
    // Changes made elsewhere (a gesture, undo, the form document) reach the grid too. The
    // document is in the middle of a step when it tells: the grid follows afterwards.
    observer_ = surface_->Document().Subscribe([this](const corvane::FormChange& change) {
        // A change touches the grid when the document was reloaded or restructured, or when any
        // changed id belongs to a set on show.
        bool touches = change.reloaded || change.structure;
        if (target_)
            for (const corvane::ControlId id : change.changed)
                touches = touches || std::any_of(target_->Sets().begin(), target_->Sets().end(),
                                                 [id](const corvane::PropertySet& set) { return set.Id() == id; });
        // The second argument tells whether the drop-down's entries may need rebuilding.
        OnDocumentChanged(touches, change.structure || change.reloaded || !change.changed.empty());
    });
}

// This only records and posts. The real refresh runs from kRefreshValues after the document's step
// has finished. listStale_ accumulates until SyncControlsList clears it.
void frmPropertiesEx::OnDocumentChanged(bool touchesShown, bool controlsChanged) {
    listStale_ = listStale_ || controlsChanged;
    if ((touchesShown || controlsChanged) && hwnd_) PostMessageW(hwnd_, kRefreshValues, 0, 0);
}

void frmPropertiesEx::SyncControlsList() {
    listStale_ = false;
    if (!SurfaceAlive()) return;
    // Controls added, deleted or renamed elsewhere: the drop-down follows when it differs.
    std::vector<std::wstring> wanted;
    const corvane::PropertySet form = surface_->FormProperties();
    wanted.push_back(ControlEntryText(FromUtf8(form.GetName()), FromUtf8(form.GetClass())));
    surface_->Controls().EnumControls([&](std::string_view name, std::string_view kind) {
        wanted.push_back(ControlEntryText(FromUtf8(name), FromUtf8(kind)));
        return true;
    });
    // The form's entry comes first, then each control in enumeration order, compared entry by
    // entry. The drop-down is reset and refilled only when something differs.
    bool same = static_cast<size_t>(SendMessageW(cmdAllControls_, CB_GETCOUNT, 0, 0)) == wanted.size();
    for (size_t i = 0; same && i < wanted.size(); ++i) {
        const LRESULT length = SendMessageW(cmdAllControls_, CB_GETLBTEXTLEN, i, 0);
        // The buffer has room for the terminator and is cut back to the reported length
        // afterwards. A negative length (CB_ERR) is read as an empty entry.
        std::wstring text(static_cast<size_t>(std::max<LRESULT>(0, length)) + 1, L'\0');
        SendMessageW(cmdAllControls_, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(0, length)));
        same = text == wanted[i];
    }
    if (!same) ReloadAllControls(*surface_);
}

// Drops the subscription and the shown controls. The grid and the drop-down keep their contents.
void frmPropertiesEx::DropReferences() {
    TakeSurface(nullptr);
    target_.reset();
}

// Each call re-arms the same timer id, so several changes within kUpdateDelay milliseconds lead to
// a single OnUpdateTimer.
void frmPropertiesEx::StartUpdate() {
    updatePending_ = true;
    if (hwnd_) SetTimer(hwnd_, kUpdateTimer, kUpdateDelay, nullptr);
}

void frmPropertiesEx::FlushUpdate() {
    // Runs a pending rebuild at once instead of waiting for the timer.
    if (updatePending_) OnUpdateTimer();
}

void frmPropertiesEx::SelectControl(FormSurface& surface, const corvane::PropertySet& properties) {
    if (!IsWindow(surface.Window())) return;
    if (target_ && surface_ == &surface && SurfaceAlive() && target_->Contains(properties)) {
        // A property of one of the controls on show changed: while they are all still the
        // selection, they stay on show and only their values follow.
        const bool stillShown = !target_->IsMany() || target_->SameControls(SelectedSets(surface));
        if (stillShown) {
            // A values-only update is tried only when no rebuild is pending. Otherwise a pending
            // or new rebuild takes over, marked gentle.
            if (!updatePending_ && UpdateInPlace()) return;
            gentle_ = true;
            StartUpdate();
            return;
        }
    }
    // In every other case the given set replaces whatever was shown. A new or dead surface also
    // gets a fresh subscription and a refilled drop-down.
    target_.emplace(properties);
    if (&surface != surface_ || !SurfaceAlive()) {
        TakeSurface(&surface);
        ReloadAllControls(surface);
    }
    StartUpdate();
}

void frmPropertiesEx::SelectMany(FormSurface& surface) {
    if (!IsWindow(surface.Window())) return;
    SelectControls(surface, SelectedSets(surface));
}

void frmPropertiesEx::SelectControls(FormSurface& surface, std::vector<corvane::PropertySet> sets) {
    if (!IsWindow(surface.Window())) return;
    // Sets whose controls no longer exist are dropped first. If none are left, the form is shown;
    // if one is left, it goes through SelectControl. This path stores several sets only when at
    // least two exist.
    std::erase_if(sets, [](const corvane::PropertySet& set) { return !set.Exists(); });
    if (sets.empty()) return SelectControl(surface, surface.FormProperties());
    if (sets.size() == 1) return SelectControl(surface, sets.front());
    if (target_ && surface_ == &surface && SurfaceAlive() && target_->SameControls(sets)) {
        if (!updatePending_ && UpdateInPlace()) return;
        gentle_ = true;
        StartUpdate();
        return;
    }
    target_.emplace(std::move(sets));
    if (&surface != surface_ || !SurfaceAlive()) {
        TakeSurface(&surface);
        ReloadAllControls(surface);
    } else {
        // On the same surface the entries stay as they are and only the selection moves; it moves
        // to no entry while several controls are shown.
        SelectShownControlEntry();
    }
    StartUpdate();
}

// Clears what is on show immediately rather than through the timer. The drop-down is emptied with
// filling_ set, so ChooseControlEntry ignores the resulting selection change.
void frmPropertiesEx::DontSelectControl() {
    KillTimer(hwnd_, kUpdateTimer);
    updatePending_ = false;
    HideEditor();
    DropReferences();
    grid_.SetRows(0);
    grid_.Refresh();
    filling_ = true;
    SendMessageW(cmdAllControls_, CB_RESETCONTENT, 0, 0);
    filling_ = false;
}

// Like DontSelectControl, it cancels the pending rebuild and drops references, and it also forgets
// the row to restore and the gentle flag. Unlike DontSelectControl, it leaves the grid and
// drop-down contents alone.
void frmPropertiesEx::StopAllUpdate() {
    KillTimer(hwnd_, kUpdateTimer);
    updatePending_ = false;
    rowToRestore_ = -1;
    gentle_ = false;
    HideEditor();
    DropReferences();
}

void frmPropertiesEx::ForgetSurface(FormSurface& surface) {
    // Only the surface currently held is forgotten; a call for any other surface does nothing.
    if (&surface != surface_) return;
    StopAllUpdate();
    // Nothing of the closed form stays to be clicked.
    grid_.SetRows(0);
    filling_ = true;
    SendMessageW(cmdAllControls_, CB_RESETCONTENT, 0, 0);
    filling_ = false;
    if (IsWindowVisible(grid_.Picture())) grid_.Refresh();
}

std::optional<corvane::PropertySet> frmPropertiesEx::GetSelectedProps(FormSurface& surface) const {
    // Answers only for the held, live surface. With several controls on show this is just the
    // first of them.
    if (!target_ || surface_ != &surface || !SurfaceAlive()) return std::nullopt;
    return target_->First();
}

std::vector<std::pair<std::wstring, std::wstring>> frmPropertiesEx::CurrentRows() const {
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    if (!target_) return rows;
    clsEnumerator enumerator;
    if (tab_ == Tab::Properties) target_->EnumerateProperties(enumerator);
    else target_->EnumerateEvents(enumerator);
    rows.reserve(static_cast<size_t>(enumerator.GetCount()));
    for (int i = 1; i < enumerator.GetCount(); ++i) {
        const std::string name = enumerator.GetName(i);
        // Names beginning with three underscores never become grid rows.
        if (name.rfind("___", 0) == 0) continue;
        rows.emplace_back(FromUtf8(name), FromUtf8(enumerator.GetValue(i)));
    }
    return rows;
}

void frmPropertiesEx::OnUpdateTimer() {
    KillTimer(hwnd_, kUpdateTimer);
    updatePending_ = false;
    HideEditor();
    // A dead surface drops both the subscription and target_, so the empty branch below runs.
    if (target_ && !SurfaceAlive()) DropReferences();
    if (target_ && !target_->Exists()) {
        // Controls deleted since: those left stay on show.
        std::vector<corvane::PropertySet> left = target_->Sets();
        std::erase_if(left, [](const corvane::PropertySet& set) { return !set.Exists(); });
        if (left.empty()) target_.reset();
        else target_.emplace(std::move(left));
    }
    // With nothing to show, the pending gentle and restore state is discarded as well, so it
    // cannot carry over into the next rebuild.
    if (!target_) {
        grid_.SetRows(0);
        grid_.Refresh();
        filling_ = true;
        SendMessageW(cmdAllControls_, CB_RESETCONTENT, 0, 0);
        filling_ = false;
        gentle_ = false;
        rowToRestore_ = -1;
        return;
    }
    ++rebuilds_;
    const auto rows = CurrentRows();
    const int count = static_cast<int>(rows.size());
    // gentle_ is consumed by exactly one rebuild.
    if (gentle_) grid_.SetRows_Gently(count);
    else grid_.SetRows(count);
    gentle_ = false;
    // Grid rows are 1-based, so rows[0] fills row 1.
    for (int i = 0; i < count; ++i) grid_.SetRow(i + 1, rows[static_cast<size_t>(i)].first, rows[static_cast<size_t>(i)].second);
    if (rowToRestore_ > 0 && count > 0) {
        grid_.SetSelectedCol(L"1");
        // A remembered row is clamped to the new count: with row 7 remembered and 5 rows left, row
        // 5 is selected.
        grid_.Model().SelectRow(std::min(rowToRestore_, count));
    }
    rowToRestore_ = -1;
    grid_.Refresh();
    SelectShownControlEntry();
}

// Updates only the values, and only when the grid already holds the same names in the same order.
// It returns false, leaving the grid untouched, when the target is gone or the rows differ, so the
// caller falls back to a rebuild. It returns true even when no value changed, and repaints only
// when one did.
bool frmPropertiesEx::UpdateInPlace() {
    if (!target_ || !SurfaceAlive() || !target_->Exists()) return false;
    const auto rows = CurrentRows();
    if (static_cast<int>(rows.size()) != grid_.TotalCount()) return false;
    for (size_t i = 0; i < rows.size(); ++i)
        if (grid_.GetName(static_cast<int>(i) + 1) != rows[i].first) return false;
    bool changed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (grid_.GetValue(row) == rows[i].second) continue;
        grid_.SetValue(row, rows[i].second);
        changed = true;
    }
    if (changed) grid_.When_Paint();
    return true;
}

void frmPropertiesEx::RefreshValues() {
    // Runs on kRefreshValues. It is skipped while a rebuild is pending, because that rebuild reads
    // the current values anyway.
    if (!target_ || !SurfaceAlive() || updatePending_) return;
    if (UpdateInPlace()) return;
    gentle_ = true;
    // The selected row is remembered only if none is remembered yet, so the first saved row
    // survives later refreshes until a rebuild uses it.
    if (rowToRestore_ < 0) rowToRestore_ = grid_.GetSelectedRow();
    StartUpdate();
}

void frmPropertiesEx::ReloadAllControls(FormSurface& surface) {
    // The form's entry is always index 0; ChooseControlEntry relies on that.
    if (&surface != surface_ || !SurfaceAlive()) return;
    filling_ = true;
    SendMessageW(cmdAllControls_, CB_RESETCONTENT, 0, 0);
    const auto add = [this](const std::wstring& text) {
        SendMessageW(cmdAllControls_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    };
    const corvane::PropertySet form = surface.FormProperties();
    add(ControlEntryText(FromUtf8(form.GetName()), FromUtf8(form.GetClass())));
    surface.Controls().EnumControls([&](std::string_view name, std::string_view kind) {
        add(ControlEntryText(FromUtf8(name), FromUtf8(kind)));
        return true;
    });
    filling_ = false;
    SelectShownControlEntry();
}

void frmPropertiesEx::SelectShownControlEntry() {
    // filling_ keeps the selection change from being taken as the user's choice. While several
    // controls are shown, the selection becomes -1 (none). A single shown control missing from the
    // list falls back to entry 0, the form.
    filling_ = true;
    LRESULT index = -1;
    if (target_ && !target_->IsMany()) {
        const corvane::PropertySet& shown = target_->First();
        const std::wstring text = ControlEntryText(FromUtf8(shown.GetName()), FromUtf8(shown.GetClass()));
        index = SendMessageW(cmdAllControls_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        if (index < 0) index = 0;
    }
    SendMessageW(cmdAllControls_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    filling_ = false;
}

void frmPropertiesEx::ChooseControlEntry(int index) {
    // Entries chosen while the window itself fills or selects in the list are ignored.
    if (filling_ || !SurfaceAlive() || index < 0) return;
    const LRESULT length = SendMessageW(cmdAllControls_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(cmdAllControls_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    const std::string name = ToUtf8(NameFromControlEntry(text));
    // SurfaceAlive is checked again before each later use of the surface, because the calls in
    // between act on the form.
    FormSurface& surface = *surface_;
    if (index == 0) {
        // The form's own entry.
        surface.Controls().SelectAllControls(false);
        if (SurfaceAlive()) SelectControl(surface, surface.FormProperties());
    } else {
        std::optional<corvane::PropertySet> control = surface.Controls().Item(name);
        // An entry whose control can no longer be found by name changes nothing.
        if (!control) return;
        surface.Controls().SelectAllControls(false);
        control->SetSelected(true);
        if (SurfaceAlive()) SelectControl(surface, *control);
    }
    if (SurfaceAlive()) surface.Refresh();
}

std::wstring frmPropertiesEx::ControlsText() const {
    // Returns the selected entry's text, or empty when no entry is selected.
    const LRESULT index = SendMessageW(cmdAllControls_, CB_GETCURSEL, 0, 0);
    if (index < 0) return L"";
    const LRESULT length = SendMessageW(cmdAllControls_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    std::wstring text(static_cast<size_t>(std::max<LRESULT>(0, length)) + 1, L'\0');
    SendMessageW(cmdAllControls_, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(0, length)));
    return text;
}
