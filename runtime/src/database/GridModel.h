// The rows and columns of a data grid apart from its window: which record and field are
// current, what the keys move to, which rows are in view (and so read), and the changes
// made to the current row until it is left. Leaving a changed row writes it; a refused
// write keeps the row current with its changes, so that the user can mend them or cancel.
// Portable: the window draws what this says, and the records come through GridRecords.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace quil::grid {

// A changed row: field number to the text that goes into the field.
using RowChanges = std::map<std::size_t, std::string>;

// What the grid needs of a recordset. Values travel as text; for a column edited with a
// bound list or a check box the text is the number the field holds, and the window that
// knows the column's control writes it as one.
class GridRecords {
public:
    virtual ~GridRecords() = default;
    virtual std::size_t RecordCount() = 0;
    virtual std::size_t FieldCount() = 0;
    // Whether records can be changed and added (not a view or a statement).
    virtual bool CanChange() = 0;
    virtual std::string Text(std::size_t record, std::size_t field) = 0;
    // Writes the changes into the record; record == RecordCount() adds one. False when the
    // database refused them (the user has been told).
    virtual bool Write(std::size_t record, const RowChanges& changes) = 0;
    virtual bool Delete(std::size_t record) = 0;
};

enum class GridMove {
    Up, Down, Left, Right,
    NextCell,      // Tab, Enter: on along the row, then to the next row's first cell
    PreviousCell,  // Shift+Tab
    PageUp, PageDown,
    FirstRow, LastRow,
    RowStart, RowEnd,
};

class GridModel {
public:
    explicit GridModel(GridRecords& records);

    // Reads the counts again (the records were read again): the row's changes are dropped.
    void Reset();

    std::size_t RecordCount() const { return recordCount_; }
    // The records and, when records can be added, the new-record row after them.
    std::size_t RowCount() const { return recordCount_ + (canChange_ ? 1 : 0); }
    std::size_t ColumnCount() const { return columnCount_; }
    bool CanChange() const { return canChange_; }
    bool IsNewRow(std::size_t row) const { return canChange_ && row == recordCount_; }
    std::size_t CurrentRow() const { return row_; }
    std::size_t CurrentColumn() const { return column_; }

    // What a cell shows: the change made to it, else what its record holds (the new row:
    // nothing). Rows are read when first shown and kept while they stay in view.
    std::string CellText(std::size_t row, std::size_t column);
    // The record's own text, without the row's changes.
    std::string StoredText(std::size_t row, std::size_t column);
    // The current cell takes what its editor holds; unchanged when it equals the record's.
    void SetCurrentCellText(const std::string& text);
    bool IsRowChanged() const { return !changes_.empty(); }
    bool IsCellChanged(std::size_t column) const { return changes_.count(column) != 0; }
    // Escape: the current cell's change goes; without one, all the row's changes go.
    // False when there was nothing to cancel.
    bool CancelChange();

    // False when nothing moved: already there, at the edge, or the row could not be left.
    bool Go(GridMove move);
    bool MoveTo(std::size_t row, std::size_t column);
    // Writes the current row's changes and stays; true when nothing is left unwritten.
    bool WriteRow();

    // The current row selected as a whole (its header clicked): Delete acts on it. Any
    // move ends the selection.
    void SelectRow() { rowSelected_ = true; }
    bool IsRowSelected() const { return rowSelected_; }
    // Deletes the current record; the row that followed it becomes current. False on the
    // new-record row (its changes go) and when the database refused.
    bool DeleteCurrentRow();

    // The rows in view: the first one, and how many fit. Moves keep the current row in view.
    void SetPageRows(std::size_t rows);
    std::size_t PageRows() const { return pageRows_; }
    std::size_t TopRow() const { return topRow_; }
    std::size_t MaxTopRow() const;
    void ScrollTo(std::size_t top);

    // How many rows have been read from the records so far.
    std::size_t RowsRead() const { return rowsRead_; }

private:
    const std::vector<std::string>& RowTexts(std::size_t row);
    bool LeaveRow();
    void EnsureCurrentVisible();
    void ForgetRowsOutOfView();

    GridRecords& records_;
    std::size_t recordCount_ = 0;
    std::size_t columnCount_ = 0;
    bool canChange_ = false;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
    bool rowSelected_ = false;
    RowChanges changes_;
    std::size_t topRow_ = 0;
    std::size_t pageRows_ = 1;
    std::map<std::size_t, std::vector<std::string>> shown_;
    std::size_t rowsRead_ = 0;
};

}  // namespace quil::grid
