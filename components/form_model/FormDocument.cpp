/*
 * Implements the form document: it holds the parsed form text, the blob table, the selection and
 * the undo history, and it routes every change through steps. Mutations need an open step; Touch
 * saves a block's state the first time a step reaches it, and the outermost EndStep diffs those
 * saved states, the control order and the blob count into one EditRecord for the history.
 * CancelStep, Undo and Redo all restore through Apply. Notices collect in pending_ and go out to
 * observers only from Flush. A control's place in text order comes from indexById_, a cache
 * rebuilt lazily after any insert, erase or reorder.
 */
#include "FormDocument.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "FormFiles.h"
#include "NewBlocks.h"

namespace corvane {

// NewForm goes through Replace, so a new document starts clean, with an empty history and control
// ids beginning at 1.
FormDocument::FormDocument() { NewForm("frmForm1"); }

// Takes over a parsed or freshly built content, discarding every open step, the selection and the
// history.
void FormDocument::Replace(FormContent content, BlobTable blobs) {
    content_ = std::move(content);
    blobs_ = std::move(blobs);
    // ParseFormContent numbers controls 1, 2, ... in text order, so the next free id is one past
    // the count; three controls give ids 1 to 3 and nextId_ 4.
    nextId_ = static_cast<ControlId>(content_.controls.size()) + 1;
    InvalidateIndex();
    selection_.clear();
    shownHidden_.clear();
    history_.Clear();
    forcedDirty_ = false;
    depth_ = 0;
    step_.reset();
    pending_ = FormChange{};
    // A replaced document reports every kind of change at once, so observers rebuild everything.
    pending_.reloaded = pending_.structure = pending_.selection = pending_.dirty = true;
    Flush();
}

bool FormDocument::Load(std::string_view formText, std::string_view blobBytes, bool blobsExist, std::string& error) {
    // Replace clears the step state, so loading halfway through an edit is refused instead.
    if (InStep()) {
        error = "the form is being edited";
        return false;
    }
    // All parsing happens before any member is assigned, so either failure below leaves the
    // document exactly as it was.
    FormContent content = ParseFormContent(formText);
    if (!content.hasForm) {
        error = "the text has no BeginForm line: it is no form description";
        return false;
    }
    BlobTable blobs;
    blobs.Load(blobBytes, blobsExist);
    LineStyle style;
    // New lines copy the line end of the form's first line.
    style.ending = DominantLineEnding(content.form.Lines());
    style_ = style;
    Replace(std::move(content), std::move(blobs));
    return true;
}

void FormDocument::NewForm(std::string_view name) {
    FormContent content;
    content.hasForm = true;
    style_ = LineStyle{};
    content.form = NewFormBlock(name, style_);
    // EndForm goes to tail, so the form block runs from BeginForm to the end of its properties, as
    // parsing produces it.
    content.tail.push_back(FormLine{"", "EndForm", std::string("\r\0", 2)});
    Replace(std::move(content), BlobTable{});
}

// style_.ending is used only for lines that lacked a line end and are no longer last.
std::string FormDocument::SaveText() const { return WriteFormContent(content_, style_.ending); }

std::string FormDocument::SaveBlobs() const { return blobs_.Serialize(); }

// forcedDirty_ keeps a document dirty that the history alone would call clean, as after
// SetDirty(true).
bool FormDocument::Dirty() const { return forcedDirty_ || !history_.AtSavedPoint(); }

void FormDocument::MarkSaved() {
    // The state is captured first so that NoteDirty reports only a real flip of the flag.
    const bool before = Dirty();
    history_.MarkSaved();
    forcedDirty_ = false;
    NoteDirty(before);
    Flush();
}

void FormDocument::SetDirty(bool dirty) {
    if (!dirty) {
        MarkSaved();
        return;
    }
    const bool before = Dirty();
    forcedDirty_ = true;
    NoteDirty(before);
    Flush();
}

void FormDocument::NoteDirty(bool before) {
    // Callers capture Dirty() before they change anything; a notice is queued only when the value
    // differs now.
    if (before != Dirty()) pending_.dirty = true;
}

// ---- reading ----

const FormBlock* FormDocument::Find(ControlId id) const {
    if (id == kFormId) return &content_.form;
    const int index = IndexOf(id);
    // Returns null for ids that were never issued and for controls removed since.
    return index < 0 ? nullptr : &content_.controls[static_cast<std::size_t>(index)];
}

// The const lookup does the search; since this document is non-const, the block it finds may be
// written.
FormBlock* FormDocument::FindMutable(ControlId id) { return const_cast<FormBlock*>(Find(id)); }

int FormDocument::IndexOf(ControlId id) const {
    // The cache is sized by nextId_, so every id issued so far has a slot; removed ids and gaps
    // stay -1. With ids 4 and 2 in that order and nextId_ 5, slot 4 holds 0 and slot 2 holds 1.
    if (!indexValid_) {
        indexById_.assign(nextId_, -1);
        for (std::size_t i = 0; i < content_.controls.size(); ++i) {
            const ControlId control = content_.controls[i].Id();
            // Guards against a block carrying an id at or past nextId_, which would fall outside
            // the cache.
            if (control < indexById_.size()) indexById_[control] = static_cast<int>(i);
        }
        indexValid_ = true;
    }
    return id < indexById_.size() ? indexById_[id] : -1;
}

std::vector<ControlId> FormDocument::ControlIds() const {
    std::vector<ControlId> ids;
    ids.reserve(content_.controls.size());
    for (const FormBlock& control : content_.controls) ids.push_back(control.Id());
    return ids;
}

bool FormDocument::EnumerateControls(
    const std::function<bool(std::string_view name, std::string_view kind)>& callback) const {
    for (const FormBlock& control : content_.controls)
        if (!callback(control.Name(), control.Kind())) return false;
    return true;
}

std::optional<ControlId> FormDocument::FindByName(std::string_view name) const {
    // Returns the first match in text order; the form's own name is not searched here.
    for (const FormBlock& control : content_.controls)
        if (EqualsIgnoringCase(control.Name(), name)) return control.Id();
    return std::nullopt;
}

bool FormDocument::NameTaken(std::string_view name, ControlId except) const {
    // The form's name is counted unless the caller is asking on behalf of the form itself.
    if (except != kFormId && content_.hasForm && EqualsIgnoringCase(content_.form.Name(), name)) return true;
    for (const FormBlock& control : content_.controls)
        if (control.Id() != except && EqualsIgnoringCase(control.Name(), name)) return true;
    return false;
}

const quil::form::ControlKind* FormDocument::KindOf(ControlId id) const {
    if (id == kFormId) return &quil::form::FormKind();
    const FormBlock* block = Find(id);
    // Null both for an unknown id and for a block whose kind is not built in.
    return block ? quil::form::FindControlKind(block->Kind()) : nullptr;
}

// ---- selection ----

bool FormDocument::IsSelected(ControlId id) const {
    return std::find(selection_.begin(), selection_.end(), id) != selection_.end();
}

void FormDocument::Select(ControlId id, SelectMode mode) {
    // Works on a copy and lets SetSelection filter, compare and notify.
    std::vector<ControlId> selection = selection_;
    const auto at = std::find(selection.begin(), selection.end(), id);
    // The form and removed controls can never be added, but Remove and Toggle can still drop them
    // if present.
    const bool known = id != kFormId && IndexOf(id) >= 0;
    switch (mode) {
    case SelectMode::Replace:
        selection.clear();
        if (known) selection.push_back(id);
        break;
    case SelectMode::Add:
        if (known && at == selection.end()) selection.push_back(id);
        break;
    case SelectMode::Remove:
        if (at != selection.end()) selection.erase(at);
        break;
    case SelectMode::Toggle:
        if (at != selection.end()) selection.erase(at);
        else if (known) selection.push_back(id);
        break;
    }
    SetSelection(std::move(selection));
}

void FormDocument::SetSelection(std::vector<ControlId> ids) {
    std::vector<ControlId> selection;
    // Keeps the first occurrence of each id and the given order; the form, removed controls and
    // repeats are dropped.
    for (const ControlId id : ids)
        if (id != kFormId && IndexOf(id) >= 0 && std::find(selection.begin(), selection.end(), id) == selection.end())
            selection.push_back(id);
    if (selection == selection_) return;
    selection_ = std::move(selection);
    pending_.selection = true;
    // Inside a step the notice waits for the step's end, so a gesture reports its selection with
    // its edits.
    if (!InStep()) Flush();
}

void FormDocument::SelectAll(bool select) { SetSelection(select ? ControlIds() : std::vector<ControlId>{}); }

void FormDocument::PruneSelection() {
    // Does not flush; each caller flushes when its own work is done.
    const auto gone = [this](ControlId id) { return IndexOf(id) < 0; };
    if (std::any_of(selection_.begin(), selection_.end(), gone)) {
        selection_.erase(std::remove_if(selection_.begin(), selection_.end(), gone), selection_.end());
        pending_.selection = true;
    }
}

// ---- steps ----

void FormDocument::BeginStep(std::string_view label) { BeginStep(label, true); }

void FormDocument::BeginStep(std::string_view label, bool gesture) {
    // Only the outermost call records anything; nested calls just count depth.
    if (depth_++ > 0) return;
    step_.emplace();
    step_->label = std::string(label);
    step_->gesture = gesture;
    // Snapshots that EndStep diffs against and CancelStep restores from.
    step_->blobCountBefore = blobs_.Count();
    step_->selectionBefore = selection_;
    step_->dirtyBefore = Dirty();
}

void FormDocument::RequireStep() const {
    if (!InStep()) throw std::logic_error("form documents change only inside a step");
}

void FormDocument::Touch(ControlId id) {
    // Only the first touch in a step saves a before-state, so it is the state from before the step
    // began. An id with no block yet, such as one just being added, keeps nullopt, which means the
    // control did not exist.
    auto [it, inserted] = step_->before.try_emplace(id);
    if (!inserted) return;
    if (const FormBlock* block = Find(id)) it->second = *block;
    step_->touched.push_back(id);
}

void FormDocument::TouchOrder() {
    // Keeps the order from the first reordering in the step, not from later ones.
    if (!step_->orderBefore) step_->orderBefore = ControlIds();
    pending_.structure = true;
}

void FormDocument::NoteChanged(ControlId id) {
    if (std::find(pending_.changed.begin(), pending_.changed.end(), id) == pending_.changed.end())
        pending_.changed.push_back(id);
}

FormBlock& FormDocument::Edit(ControlId id) {
    // Touch comes before the caller writes through the returned reference, so the saved copy is
    // the unchanged block.
    RequireStep();
    FormBlock* block = FindMutable(id);
    if (!block) throw std::out_of_range("no control with this id");
    Touch(id);
    NoteChanged(id);
    return *block;
}

ControlId FormDocument::AddControl(FormBlock block, std::size_t index) {
    RequireStep();
    // Ids only grow, so an id is never handed out twice.
    const ControlId id = nextId_++;
    // Touch runs before the insert, so the control's before-state is nullopt and undo removes it.
    Touch(id);
    TouchOrder();
    block.SetId(id);
    // Clamped: with three controls an index of 99 becomes 3, the end of the list and so the front
    // of the z-order.
    index = std::min(index, content_.controls.size());
    content_.controls.insert(content_.controls.begin() + static_cast<std::ptrdiff_t>(index), std::move(block));
    InvalidateIndex();
    NoteChanged(id);
    return id;
}

void FormDocument::RemoveControl(ControlId id) {
    RequireStep();
    const int index = IndexOf(id);
    // An unknown or already removed id is ignored.
    if (index < 0) return;
    // The block is saved before it is erased; its after-state at EndStep is then nullopt.
    Touch(id);
    TouchOrder();
    content_.controls.erase(content_.controls.begin() + index);
    InvalidateIndex();
    PruneSelection();
    shownHidden_.erase(id);
}

void FormDocument::MoveControl(ControlId id, std::size_t index) {
    RequireStep();
    const int from = IndexOf(id);
    if (from < 0) return;
    // from >= 0 proves there is at least one control, so size() - 1 does not wrap. With four
    // controls an index of 10 becomes 3; erasing then inserting into the shortened list leaves the
    // control exactly at that index.
    index = std::min(index, content_.controls.size() - 1);
    if (static_cast<std::size_t>(from) == index) return;
    // The block's lines do not change, so only the order is recorded, not the block.
    TouchOrder();
    FormBlock block = std::move(content_.controls[static_cast<std::size_t>(from)]);
    content_.controls.erase(content_.controls.begin() + from);
    content_.controls.insert(content_.controls.begin() + static_cast<std::ptrdiff_t>(index), std::move(block));
    InvalidateIndex();
}

int FormDocument::AddBlob(std::string bytes) {
    RequireStep();
    // Blobs are not touched here; EndStep finds the new ones by comparing the table's count with
    // the count at BeginStep.
    return blobs_.Add(std::move(bytes));
}

void FormDocument::NoteProperty(ControlId id, std::string_view name, std::string_view value) {
    // Needs no step and goes out with the next Flush.
    pending_.properties.push_back(PropertyNote{id, std::string(name), std::string(value)});
}

void FormDocument::EndStep() {
    // Extra EndStep calls with no step open do nothing.
    if (depth_ == 0) return;
    if (--depth_ > 0) {
        // Inside a gesture each operation is shown as it ends (a drag repaints as it goes).
        if (depth_ == 1 && step_->gesture) Flush();
        return;
    }
    OpenStep step = std::move(*step_);
    step_.reset();
    EditRecord record;
    record.label = std::move(step.label);
    for (const ControlId id : step.touched) {
        BlockState state;
        state.id = id;
        // A block whose before and after are equal, as when an edit is reverted within the step,
        // leaves no entry.
        state.before = std::move(step.before[id]);
        if (const FormBlock* block = Find(id)) state.after = *block;
        if (state.before != state.after) record.blocks.push_back(std::move(state));
    }
    if (step.orderBefore) {
        std::vector<ControlId> orderAfter = ControlIds();
        if (orderAfter != *step.orderBefore) {
            record.reordered = true;
            record.orderBefore = std::move(*step.orderBefore);
            record.orderAfter = std::move(orderAfter);
        }
    }
    record.blobCountBefore = step.blobCountBefore;
    // Blob numbers start at 1: with 2 blobs before and 4 now, blobs 3 and 4 are copied into the
    // record so Redo can add them again.
    for (int n = step.blobCountBefore + 1; n <= blobs_.Count(); ++n) record.blobsAdded.push_back(*blobs_.Get(n));
    record.selectionBefore = std::move(step.selectionBefore);
    record.selectionAfter = selection_;
    // A step that changed only the selection, or nothing, adds no history entry.
    if (!record.blocks.empty() || record.reordered || !record.blobsAdded.empty()) history_.Push(std::move(record));
    NoteDirty(step.dirtyBefore);
    Flush();
}

void FormDocument::CancelStep() {
    if (depth_ == 0) return;
    // Closes every nesting level at once, not just the innermost.
    depth_ = 0;
    OpenStep step = std::move(*step_);
    step_.reset();
    EditRecord record;
    // After-states are left empty because the record is applied only backward, restoring each
    // before-state: added controls are removed and removed ones come back.
    for (const ControlId id : step.touched) record.blocks.push_back(BlockState{id, std::move(step.before[id]), std::nullopt});
    if (step.orderBefore) {
        record.reordered = true;
        record.orderBefore = std::move(*step.orderBefore);
    }
    record.blobCountBefore = step.blobCountBefore;
    record.selectionBefore = std::move(step.selectionBefore);
    Apply(record, true);
    // Property notes queued during the cancelled step describe values that no longer hold.
    pending_.properties.clear();
    Flush();
}

// ---- history ----

std::string FormDocument::UndoLabel() const { return CanUndo() ? history_.NextUndo()->label : std::string(); }

std::string FormDocument::RedoLabel() const { return CanRedo() ? history_.NextRedo()->label : std::string(); }

void FormDocument::Reorder(const std::vector<ControlId>& order) {
    // Builds the list in the given order; ids no longer present are skipped and controls missing
    // from order are left out. The cache stays valid during the loop because controls is only
    // replaced afterwards.
    std::vector<FormBlock> reordered;
    reordered.reserve(order.size());
    for (const ControlId id : order) {
        const int index = IndexOf(id);
        if (index >= 0) reordered.push_back(std::move(content_.controls[static_cast<std::size_t>(index)]));
    }
    content_.controls = std::move(reordered);
    InvalidateIndex();
}

void FormDocument::Apply(const EditRecord& record, bool backward) {
    for (const BlockState& state : record.blocks) {
        const std::optional<FormBlock>& target = backward ? state.before : state.after;
        FormBlock* current = FindMutable(state.id);
        // A restored control is appended; when its removal changed the order, the Reorder below
        // puts it back in place.
        if (target) {
            if (current) {
                *current = *target;
            } else {
                content_.controls.push_back(*target);
                InvalidateIndex();
            }
        } else if (current) {
            // IndexOf rebuilds the cache invalidated by any earlier append in this loop.
            content_.controls.erase(content_.controls.begin() + IndexOf(state.id));
            InvalidateIndex();
            shownHidden_.erase(state.id);
        }
        NoteChanged(state.id);
    }
    if (record.reordered) {
        Reorder(backward ? record.orderBefore : record.orderAfter);
        pending_.structure = true;
    }
    if (backward) {
        // Backward drops every blob added since the step began; forward adds the recorded bytes
        // again.
        blobs_.Truncate(record.blobCountBefore);
    } else {
        for (const std::string& blob : record.blobsAdded) blobs_.Add(blob);
    }
    const std::vector<ControlId>& selection = backward ? record.selectionBefore : record.selectionAfter;
    if (selection != selection_) {
        selection_ = selection;
        pending_.selection = true;
    }
    // The recorded selection may name controls that this record removed, or that no longer exist.
    PruneSelection();
}

bool FormDocument::Undo() {
    if (!CanUndo()) return false;
    const bool before = Dirty();
    // The record is applied before the history moves, because NextUndo names the record at the
    // current position.
    Apply(*history_.NextUndo(), true);
    history_.StepBack();
    NoteDirty(before);
    Flush();
    return true;
}

bool FormDocument::Redo() {
    if (!CanRedo()) return false;
    const bool before = Dirty();
    Apply(*history_.NextRedo(), false);
    history_.StepForward();
    NoteDirty(before);
    Flush();
    return true;
}

// ---- observers ----

int FormDocument::Subscribe(FormObserver observer) {
    observers_.emplace_back(nextObserver_, std::move(observer));
    // Tokens start at 1 and only grow, so unsubscribing one never affects another.
    return nextObserver_++;
}

void FormDocument::Unsubscribe(int token) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [token](const auto& entry) { return entry.first == token; }),
                     observers_.end());
}

void FormDocument::Flush() {
    if (pending_.Empty()) return;
    // pending_ is reset before any observer runs, so changes an observer makes are collected
    // afresh and not lost.
    const FormChange change = std::move(pending_);
    pending_ = FormChange{};
    // A copy: an observer may unsubscribe while it is told.
    const auto observers = observers_;
    for (const auto& [token, observer] : observers) observer(change);
}

// ---- hidden properties and services ----

bool FormDocument::HiddenPropertyShown(ControlId id, std::string_view name) const {
    // Names are matched ignoring case; a control never shown has no entry.
    const auto found = shownHidden_.find(id);
    if (found == shownHidden_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const std::string& shown) { return EqualsIgnoringCase(shown, name); });
}

void FormDocument::ShowHiddenProperty(ControlId id, std::string_view name, bool shown) {
    std::vector<std::string>& names = shownHidden_[id];
    // Any earlier entry is removed first, so a name appears at most once; hiding it leaves an
    // empty list.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const std::string& entry) { return EqualsIgnoringCase(entry, name); }),
                names.end());
    if (shown) names.emplace_back(name);
}

// Without a file system set, the real one is used.
FileSystem& FormDocument::Files() const { return files_ ? *files_ : RealFileSystem(); }

// ---- scopes ----

EditStep::EditStep(FormDocument& document, std::string_view label)
    : document_(document), exceptions_(std::uncaught_exceptions()) {
    // Opened as a non-gesture step, so nested ends do not flush; inside a caller's gesture the
    // outermost gesture flag decides, and each EditStep's end is shown.
    document_.BeginStep(label, false);
}

EditStep::~EditStep() {
    // An exception counts as leaving the scope only when the number of uncaught exceptions has
    // risen since construction, so a step opened during another unwinding still ends normally;
    // cancelling undoes the whole outermost step.
    if (std::uncaught_exceptions() > exceptions_) document_.CancelStep();
    else document_.EndStep();
}

}  // namespace corvane
