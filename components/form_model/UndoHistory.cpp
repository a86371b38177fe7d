/*
 * Keeps every edit record in one vector, with position_ dividing the steps already done from those
 * that can be redone. Push cuts off the redo tail before appending, and Trim forgets the oldest
 * done steps once a limit is set. Both shift savedPosition_ so that it still points at the same
 * record.
 */
#include "UndoHistory.h"

#include <algorithm>

namespace corvane {

void UndoHistory::Push(EditRecord record) {
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(position_), records_.end());
    // A saved point inside the discarded redo tail can never be reached again, so it becomes -1.
    if (savedPosition_ > static_cast<std::ptrdiff_t>(position_)) savedPosition_ = -1;
    records_.push_back(std::move(record));
    ++position_;
    Trim();
}

void UndoHistory::Clear() {
    records_.clear();
    position_ = 0;
    savedPosition_ = 0;
}

void UndoHistory::MarkSaved() { savedPosition_ = static_cast<std::ptrdiff_t>(position_); }

bool UndoHistory::AtSavedPoint() const { return savedPosition_ == static_cast<std::ptrdiff_t>(position_); }

void UndoHistory::SetLimit(std::size_t limit) {
    limit_ = limit;
    Trim();
}

void UndoHistory::Trim() {
    if (!limit_ || records_.size() <= limit_) return;
    // Only steps already done are forgotten: a redo never loses the step before it.
    const std::size_t drop = std::min(records_.size() - limit_, position_);
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(drop));
    position_ -= drop;
    if (savedPosition_ >= 0) {
        savedPosition_ -= static_cast<std::ptrdiff_t>(drop);
        if (savedPosition_ < 0) savedPosition_ = -1;
    }
}

}  // namespace corvane
