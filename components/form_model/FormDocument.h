// A form document of the designer: the form's block, its controls in text order (which is
// creation order and z-order, back to front), the blob table, the selection, and the
// history of undoable steps.
//
// Every change goes through a step: BeginStep ... EndStep, or an EditStep scope. Steps
// nest; only the outermost one becomes an entry in the history, so a gesture (a whole
// drag, a property set on several controls) is undone at once. Inside a step the editing
// functions (FormEditing.h, PropertySet.h, FormClipboard.h) call Edit, AddControl,
// RemoveControl, MoveControl and AddBlob, which record what the step touches.
//
// Observers hear of changes when each step (at any depth) ends, so a window repaints while
// a drag goes on, and of the dirty flag when the outermost step ends, on undo and redo,
// and on saving.
//
// Controls are named by ControlId everywhere; an id is never reused, so an id held by a
// property set, a selection or an undo step of a control that is gone simply finds
// nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BlobTable.h"
#include "FormBlock.h"
#include "FormContent.h"
#include "UndoHistory.h"

namespace corvane {

class FileSystem;

enum class SelectMode { Replace, Add, Remove, Toggle };

struct PropertyNote {
    ControlId id = kFormId;
    std::string name;
    std::string value;
};

// What one notification reports.
struct FormChange {
    std::vector<ControlId> changed;  // blocks whose lines changed (kFormId for the form)
    bool structure = false;          // controls were added, removed or reordered
    bool selection = false;          // the selection changed
    bool dirty = false;              // the dirty flag changed
    bool reloaded = false;           // the whole document was replaced (load, new form)
    std::vector<PropertyNote> properties;  // properties set through a property set asking to notify
    bool Empty() const {
        return changed.empty() && !structure && !selection && !dirty && !reloaded && properties.empty();
    }
};

using FormObserver = std::function<void(const FormChange&)>;

// What a step being recorded has touched so far.
struct OpenStep {
    std::string label;
    bool gesture = false;  // opened by the caller around several operations
    std::unordered_map<ControlId, std::optional<FormBlock>> before;
    std::vector<ControlId> touched;
    std::optional<std::vector<ControlId>> orderBefore;
    int blobCountBefore = 0;
    std::vector<ControlId> selectionBefore;
    bool dirtyBefore = false;
};

class FormDocument {
public:
    // A new, empty form named "frmForm1".
    FormDocument();
    FormDocument(const FormDocument&) = delete;
    FormDocument& operator=(const FormDocument&) = delete;

    // ---- whole documents ----
    // Replaces the document with a form description and its blob table (blobsExist false
    // when there is no .dtx file). A text without a BeginForm line is no form: false with
    // a reason, and the document stays as it was. The history is cleared and the document
    // is clean.
    bool Load(std::string_view formText, std::string_view blobBytes, bool blobsExist, std::string& error);
    // A new form of the given name in the canonical layout; clean, no history.
    void NewForm(std::string_view name);
    // The form description and the blob table as they would be saved: an untouched
    // document gives back exactly the bytes it was loaded from.
    std::string SaveText() const;
    std::string SaveBlobs() const;
    // The document now equals its file: not dirty, and undo or redo back here is clean.
    void MarkSaved();
    bool Dirty() const;
    // SetDirty(false) is MarkSaved; SetDirty(true) keeps the document dirty until saved.
    void SetDirty(bool dirty);

    // ---- reading ----
    const FormBlock& Form() const { return content_.form; }
    std::size_t ControlCount() const { return content_.controls.size(); }
    const FormBlock& ControlAt(std::size_t index) const { return content_.controls[index]; }
    // The form (kFormId) or a control; null when there is no such block (any more).
    const FormBlock* Find(ControlId id) const;
    int IndexOf(ControlId id) const;  // the control's place in text order, or -1
    std::vector<ControlId> ControlIds() const;
    // Each control's name and kind in text order (what the properties window's control list
    // shows); the callback returns false to stop.
    bool EnumerateControls(const std::function<bool(std::string_view name, std::string_view kind)>& callback) const;
    // A control by name, ignoring case as the runtime finds controls; none when absent.
    std::optional<ControlId> FindByName(std::string_view name) const;
    // Whether a name is used by the form or a control other than except (ignoring case).
    bool NameTaken(std::string_view name, ControlId except = kNoControl) const;
    const BlobTable& Blobs() const { return blobs_; }
    const LineStyle& Style() const { return style_; }
    const FormContent& Content() const { return content_; }
    // The built-in kind of a block, the form's kind for the form, null for ActiveX controls.
    const quil::form::ControlKind* KindOf(ControlId id) const;

    // ---- selection (not a step of its own; steps restore it on undo) ----
    // The selected controls in the order they were selected: the first is the reference
    // for aligning and sizing.
    const std::vector<ControlId>& Selection() const { return selection_; }
    bool IsSelected(ControlId id) const;
    void Select(ControlId id, SelectMode mode);
    void SetSelection(std::vector<ControlId> ids);
    void SelectAll(bool select);

    // ---- steps ----
    // A step the caller keeps open over a gesture; observers hear of each operation done
    // inside it as it ends.
    void BeginStep(std::string_view label);
    // Ends a step; the outermost one goes into the history (when it changed anything).
    void EndStep();
    // Ends the outermost step, putting back everything it changed.
    void CancelStep();
    bool InStep() const { return depth_ > 0; }

    // Mutations; each needs an open step (std::logic_error otherwise).
    // The block to change; throws std::out_of_range for an unknown id.
    FormBlock& Edit(ControlId id);
    // Inserts a control at index (clamped; the end is the front of the z-order) and gives
    // it a new id.
    ControlId AddControl(FormBlock block, std::size_t index);
    void RemoveControl(ControlId id);
    void MoveControl(ControlId id, std::size_t index);
    // Appends a picture (or finds the identical one); 0 when the blob table is unreadable.
    int AddBlob(std::string bytes);
    // Reports a property change to observers at the end of the step.
    void NoteProperty(ControlId id, std::string_view name, std::string_view value);

    // ---- history ----
    bool CanUndo() const { return !InStep() && history_.UndoCount() > 0; }
    bool CanRedo() const { return !InStep() && history_.RedoCount() > 0; }
    std::string UndoLabel() const;
    std::string RedoLabel() const;
    bool Undo();
    bool Redo();
    UndoHistory& History() { return history_; }

    // ---- observers ----
    int Subscribe(FormObserver observer);
    void Unsubscribe(int token);

    // ---- hidden properties ----
    // Properties whose names begin with "___" are listed only once made visible.
    bool HiddenPropertyShown(ControlId id, std::string_view name) const;
    void ShowHiddenProperty(ControlId id, std::string_view name, bool shown);

    // ---- services the property sets use ----
    // Where pictures named by a path are read from (the real file system unless set).
    void SetFileSystem(FileSystem* files) { files_ = files; }
    FileSystem& Files() const;
    // Help for a kind's property: "<file>..<topic>"; empty means unknown.
    using HelpLookup = std::function<std::string(std::string_view kind, std::string_view property)>;
    void SetHelpLookup(HelpLookup lookup) { help_ = std::move(lookup); }
    const HelpLookup& Help() const { return help_; }

private:
    friend class EditStep;
    void BeginStep(std::string_view label, bool gesture);

    FormBlock* FindMutable(ControlId id);
    void RequireStep() const;
    void Touch(ControlId id);
    void TouchOrder();
    void InvalidateIndex() { indexValid_ = false; }
    void Apply(const EditRecord& record, bool backward);
    void Reorder(const std::vector<ControlId>& order);
    void Replace(FormContent content, BlobTable blobs);
    void PruneSelection();
    void Flush();
    void NoteChanged(ControlId id);
    void NoteDirty(bool before);

    FormContent content_;
    BlobTable blobs_;
    LineStyle style_;
    ControlId nextId_ = 1;
    mutable std::vector<int> indexById_;
    mutable bool indexValid_ = false;
    std::vector<ControlId> selection_;
    std::map<ControlId, std::vector<std::string>> shownHidden_;
    UndoHistory history_;
    bool forcedDirty_ = false;
    int depth_ = 0;
    std::optional<OpenStep> step_;
    FormChange pending_;
    std::vector<std::pair<int, FormObserver>> observers_;
    int nextObserver_ = 1;
    FileSystem* files_ = nullptr;
    HelpLookup help_;
};

// Opens a step (or joins the open one) for its scope. When the scope is left by an
// exception, the outermost step is cancelled rather than kept half done.
class EditStep {
public:
    EditStep(FormDocument& document, std::string_view label);
    ~EditStep();
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

private:
    FormDocument& document_;
    int exceptions_;
};

}  // namespace corvane
