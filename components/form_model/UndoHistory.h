// The undo and redo history of a form document. A step keeps the blocks it changed as
// they were before and after, by their stable ids, so undoing it puts back exactly those
// lines, and a control that was deleted and re-created by other steps is found again by
// its id.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "FormBlock.h"

namespace corvane {

struct BlockState {
    ControlId id = kFormId;
    std::optional<FormBlock> before;  // none: the step created the block
    std::optional<FormBlock> after;   // none: the step deleted it
};

struct EditRecord {
    std::string label;  // what the user did: "Move", "Delete", "Set Caption"
    std::vector<BlockState> blocks;
    bool reordered = false;                // controls were added, removed or moved in z-order
    std::vector<ControlId> orderBefore;    // the control ids in text order, when reordered
    std::vector<ControlId> orderAfter;
    int blobCountBefore = 0;
    std::vector<std::string> blobsAdded;   // appended to the blob table by the step
    std::vector<ControlId> selectionBefore;
    std::vector<ControlId> selectionAfter;
};

class UndoHistory {
public:
    // Records a step done; the steps undone before it can no longer be redone.
    void Push(EditRecord record);
    void Clear();

    const EditRecord* NextUndo() const { return position_ ? &records_[position_ - 1] : nullptr; }
    const EditRecord* NextRedo() const { return position_ < records_.size() ? &records_[position_] : nullptr; }
    void StepBack() { if (position_) --position_; }
    void StepForward() { if (position_ < records_.size()) ++position_; }
    std::size_t UndoCount() const { return position_; }
    std::size_t RedoCount() const { return records_.size() - position_; }

    // The saved point: where the document equals its file. Undoing or redoing back to it
    // makes the document clean again; a new step after undoing past it loses it for good.
    void MarkSaved();
    bool AtSavedPoint() const;

    // The oldest steps are forgotten beyond this many (0: no limit).
    void SetLimit(std::size_t limit);

private:
    void Trim();

    std::vector<EditRecord> records_;
    std::size_t position_ = 0;         // records_[0 .. position_) are done
    std::ptrdiff_t savedPosition_ = 0; // -1 when no position in the history equals the file
    std::size_t limit_ = 0;
};

}  // namespace corvane
