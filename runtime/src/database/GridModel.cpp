/*
 * Keeps a grid's position and its edits over a GridRecords source. Texts of the rows in view and
 * of the current row are cached in shown_. Edits to the current row wait in changes_ until the row
 * is left through MoveTo, Go or WriteRow, and only then are written. Every move is clamped to
 * RowCount, which includes the new-record row when records can change, and then scrolls the
 * current row into view and drops cached rows outside it.
 */
#include "GridModel.h"

#include <algorithm>

namespace quil::grid {

// Reset reads the counts from the records as the model is built.
GridModel::GridModel(GridRecords& records) : records_(records) { Reset(); }

void GridModel::Reset() {
    recordCount_ = records_.RecordCount();
    columnCount_ = records_.FieldCount();
    canChange_ = records_.CanChange();
    changes_.clear();
    shown_.clear();
    rowSelected_ = false;
    const std::size_t rows = RowCount();
    // Keeps the position inside the counts just read: row_ 10 with 5 rows becomes 4.
    row_ = rows == 0 ? 0 : std::min(row_, rows - 1);
    column_ = columnCount_ == 0 ? 0 : std::min(column_, columnCount_ - 1);
    topRow_ = std::min(topRow_, MaxTopRow());
    EnsureCurrentVisible();
}

const std::vector<std::string>& GridModel::RowTexts(std::size_t row) {
    auto found = shown_.find(row);
    if (found != shown_.end()) return found->second;
    std::vector<std::string> texts(columnCount_);
    // A row past the records, such as the new-record row, gets empty texts and does not count as
    // read.
    if (row < recordCount_) {
        for (std::size_t column = 0; column < columnCount_; ++column) texts[column] = records_.Text(row, column);
        ++rowsRead_;
    }
    // The reference stays good only until ForgetRowsOutOfView or Reset erases the row.
    return shown_.emplace(row, std::move(texts)).first->second;
}

std::string GridModel::StoredText(std::size_t row, std::size_t column) {
    if (row >= recordCount_ || column >= columnCount_) return std::string();
    return RowTexts(row)[column];
}

std::string GridModel::CellText(std::size_t row, std::size_t column) {
    if (row == row_) {
        auto changed = changes_.find(column);
        if (changed != changes_.end()) return changed->second;
    }
    return StoredText(row, column);
}

void GridModel::SetCurrentCellText(const std::string& text) {
    // Ignored when records cannot be changed or no cell is current.
    if (column_ >= columnCount_ || row_ >= RowCount() || !canChange_) return;
    // Typing the stored value back removes the change, so IsRowChanged tracks only real
    // differences.
    if (text == StoredText(row_, column_))
        changes_.erase(column_);
    else
        changes_[column_] = text;
}

bool GridModel::CancelChange() {
    // The current cell's change goes first; only when it has none does the rest of the row go.
    if (changes_.erase(column_)) return true;
    if (changes_.empty()) return false;
    changes_.clear();
    return true;
}

bool GridModel::LeaveRow() {
    if (changes_.empty()) return true;
    const bool adding = IsNewRow(row_);
    // On the new-record row the write goes to index recordCount_, which GridRecords treats as
    // adding a record.
    if (!records_.Write(adding ? recordCount_ : row_, changes_)) return false;
    changes_.clear();
    if (adding) {
        // The count is read again after an add, so the new-record row moves one further down.
        recordCount_ = records_.RecordCount();
    } else {
        shown_.erase(row_);  // read again as the database stored it
    }
    return true;
}

bool GridModel::WriteRow() { return LeaveRow(); }

bool GridModel::MoveTo(std::size_t row, std::size_t column) {
    const std::size_t rows = RowCount();
    if (rows == 0 || columnCount_ == 0) return false;
    row = std::min(row, rows - 1);
    column = std::min(column, columnCount_ - 1);
    if (row == row_ && column == column_) return false;
    if (row != row_) {
        const bool leavingNewRow = IsNewRow(row_);
        const std::size_t before = recordCount_;
        // A refused write stops the move, and the row stays current with its changes.
        if (!LeaveRow()) return false;
        // A record added from the new-record row now stands where that row was.
        if (leavingNewRow && row >= before) row += recordCount_ - before;
    }
    row_ = row;
    column_ = column;
    // Any move ends a whole-row selection.
    rowSelected_ = false;
    EnsureCurrentVisible();
    return true;
}

bool GridModel::Go(GridMove move) {
    const std::size_t rows = RowCount();
    if (rows == 0 || columnCount_ == 0) return false;
    const std::size_t lastRow = rows - 1, lastColumn = columnCount_ - 1;
    switch (move) {
    // The edge checks come before the arithmetic, so row_ - 1 never wraps below zero.
    case GridMove::Up: return row_ > 0 && MoveTo(row_ - 1, column_);
    case GridMove::Down: return row_ < lastRow && MoveTo(row_ + 1, column_);
    case GridMove::Left: return column_ > 0 && MoveTo(row_, column_ - 1);
    case GridMove::Right: return column_ < lastColumn && MoveTo(row_, column_ + 1);
    case GridMove::NextCell:
        if (column_ < lastColumn) return MoveTo(row_, column_ + 1);
        if (row_ < lastRow) return MoveTo(row_ + 1, 0);
        // The last cell of the new-record row: the record is added and a new row follows.
        if (IsNewRow(row_) && !changes_.empty()) {
            if (!LeaveRow()) return false;
            // After the add, recordCount_ is the index of the new empty row. With 5 records, Tab
            // on row 5's last cell writes it and moves to row 6, column 0.
            MoveTo(recordCount_, 0);
            return true;
        }
        return false;
    case GridMove::PreviousCell:
        if (column_ > 0) return MoveTo(row_, column_ - 1);
        return row_ > 0 && MoveTo(row_ - 1, lastColumn);
    // Stops at the first row: with 10 rows a page, row 4 goes to 0.
    case GridMove::PageUp: return MoveTo(row_ > pageRows_ ? row_ - pageRows_ : 0, column_);
    case GridMove::PageDown: return MoveTo(std::min(row_ + pageRows_, lastRow), column_);
    case GridMove::FirstRow: return MoveTo(0, column_);
    case GridMove::LastRow: return MoveTo(lastRow, column_);
    case GridMove::RowStart: return MoveTo(row_, 0);
    case GridMove::RowEnd: return MoveTo(row_, lastColumn);
    }
    return false;
}

bool GridModel::DeleteCurrentRow() {
    // On the new-record row, or when records cannot change, its edits and the selection are
    // dropped and nothing is deleted.
    if (!canChange_ || IsNewRow(row_) || row_ >= recordCount_) {
        changes_.clear();
        rowSelected_ = false;
        return false;
    }
    if (!records_.Delete(row_)) return false;
    changes_.clear();
    shown_.clear();  // the rows after it moved up
    recordCount_ = records_.RecordCount();
    const std::size_t rows = RowCount();
    // The index stays the same, so the following record becomes current. Deleting the last record
    // moves back by one.
    row_ = rows == 0 ? 0 : std::min(row_, rows - 1);
    rowSelected_ = false;
    topRow_ = std::min(topRow_, MaxTopRow());
    EnsureCurrentVisible();
    return true;
}

void GridModel::SetPageRows(std::size_t rows) {
    // At least one row a page, which keeps the arithmetic in MaxTopRow and EnsureCurrentVisible
    // valid.
    pageRows_ = std::max<std::size_t>(rows, 1);
    topRow_ = std::min(topRow_, MaxTopRow());
    EnsureCurrentVisible();
}

std::size_t GridModel::MaxTopRow() const {
    const std::size_t rows = RowCount();
    // With 25 rows and 10 a page, the top row can be at most 15.
    return rows > pageRows_ ? rows - pageRows_ : 0;
}

void GridModel::ScrollTo(std::size_t top) {
    topRow_ = std::min(top, MaxTopRow());
    ForgetRowsOutOfView();
}

void GridModel::EnsureCurrentVisible() {
    if (row_ < topRow_)
        topRow_ = row_;
    else if (row_ >= topRow_ + pageRows_)
        topRow_ = row_ - pageRows_ + 1;
    ForgetRowsOutOfView();
}

void GridModel::ForgetRowsOutOfView() {
    // The current row stays: its stored texts tell a change from the record.
    for (auto it = shown_.begin(); it != shown_.end();) {
        // The inclusive bound keeps pageRows_ + 1 rows, including the partly shown one after the
        // page.
        const bool inView = it->first >= topRow_ && it->first <= topRow_ + pageRows_;
        it = inView || it->first == row_ ? std::next(it) : shown_.erase(it);
    }
}

}  // namespace quil::grid
