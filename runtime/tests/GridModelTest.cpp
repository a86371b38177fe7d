// The data grid's rows and columns over records kept in memory: moves, the new-record row,
// changes written when the row is left (and kept when refused), deleting, and the rows in
// view being the only ones read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridModel.h"

namespace quil::grid {
namespace {

// An in-memory GridRecords that logs what the model asks of it. Each accepted Write goes to writes
// in order, and each read of field 0 goes to reads, so tests count rows fetched rather than cells.
// Setting refuse makes both Write and Delete return false without touching rows or writes.
class MemoryRecords : public GridRecords {
public:
    std::vector<std::vector<std::string>> rows;
    // Reported by FieldCount, and used as the width of a record appended by a write to the
    // new-record row.
    std::size_t fields = 3;
    bool canChange = true;
    bool refuse = false;
    std::vector<std::pair<std::size_t, RowChanges>> writes;
    std::vector<std::size_t> reads;

    explicit MemoryRecords(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            rows.push_back({"r" + std::to_string(i) + "a", "r" + std::to_string(i) + "b", "r" + std::to_string(i) + "c"});
    }
    std::size_t RecordCount() override { return rows.size(); }
    std::size_t FieldCount() override { return fields; }
    bool CanChange() override { return canChange; }
    std::string Text(std::size_t record, std::size_t field) override {
        if (field == 0) reads.push_back(record);
        return rows.at(record).at(field);
    }
    bool Write(std::size_t record, const RowChanges& changes) override {
        if (refuse) return false;
        writes.emplace_back(record, changes);
        // A write at index rows.size() is the new-record row, so a blank record of fields empty
        // strings is appended first. With 2 records, Write(2, {{0, "added"}}) makes record 2 and
        // then sets its field 0.
        if (record == rows.size()) rows.push_back(std::vector<std::string>(fields));
        // Only the fields named in the changes are overwritten; the others keep their text.
        for (const auto& [field, text] : changes) rows[record][field] = text;
        return true;
    }
    bool Delete(std::size_t record) override {
        if (refuse) return false;
        // Erasing shifts later records down, so after deleting record 1 of 3 the old record 2 is
        // at index 1.
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(record));
        return true;
    }
};

// One move: the starting cell, the move, and the cell it must end on.
struct MoveCase {
    std::size_t row, column;
    GridMove move;
    std::size_t toRow, toColumn;
};

// Three records of three fields, and the new-record row 3; two rows in a page.
TEST(GridModel, MovesFromCellToCell) {
    // Rows 0 to 2 are records and row 3 is the new row, so moves clamp at rows 0 and 3. PageDown
    // from row 2 tries row 4 and stops at 3, and PageUp from row 1 stops at 0. NextCell wraps from
    // (1,2) to (2,0) but stays at (3,2) while the new row is unchanged.
    const MoveCase cases[] = {
        {0, 0, GridMove::Up, 0, 0},           {0, 0, GridMove::Down, 1, 0},
        {3, 1, GridMove::Down, 3, 1},         {0, 1, GridMove::Right, 0, 2},
        {0, 2, GridMove::Right, 0, 2},        {0, 0, GridMove::Left, 0, 0},
        {1, 2, GridMove::NextCell, 2, 0},     {2, 0, GridMove::PreviousCell, 1, 2},
        {0, 0, GridMove::PreviousCell, 0, 0}, {3, 2, GridMove::NextCell, 3, 2},
        {0, 1, GridMove::PageDown, 2, 1},     {3, 1, GridMove::PageUp, 1, 1},
        {1, 1, GridMove::PageUp, 0, 1},       {2, 1, GridMove::PageDown, 3, 1},
        {1, 1, GridMove::LastRow, 3, 1},      {2, 2, GridMove::FirstRow, 0, 2},
        {1, 1, GridMove::RowStart, 1, 0},     {1, 1, GridMove::RowEnd, 1, 2},
    };
    for (const MoveCase& c : cases) {
        MemoryRecords records(3);
        GridModel model(records);
        model.SetPageRows(2);
        model.MoveTo(c.row, c.column);
        model.Go(c.move);
        EXPECT_EQ(model.CurrentRow(), c.toRow) << c.row << "," << c.column << " move " << static_cast<int>(c.move);
        EXPECT_EQ(model.CurrentColumn(), c.toColumn) << c.row << "," << c.column << " move " << static_cast<int>(c.move);
        // No cell text was set, so no move has anything to write.
        EXPECT_TRUE(records.writes.empty());
    }
}

TEST(GridModel, ReadOnlyRecordsHaveNoNewRowAndTakeNoChanges) {
    MemoryRecords records(2);
    records.canChange = false;
    GridModel model(records);
    // With CanChange false there is no new-record row, so rows equal records and LastRow stops at
    // row 1.
    EXPECT_EQ(model.RowCount(), 2u);
    model.Go(GridMove::LastRow);
    EXPECT_EQ(model.CurrentRow(), 1u);
    model.SetCurrentCellText("changed");
    EXPECT_FALSE(model.IsRowChanged());
    EXPECT_FALSE(model.DeleteCurrentRow());
}

TEST(GridModel, AChangedRowIsWrittenWhenLeftAndOnlyItsChangedFields) {
    MemoryRecords records(3);
    GridModel model(records);
    model.MoveTo(1, 1);
    model.SetCurrentCellText("r1b");  // what it held: no change
    EXPECT_FALSE(model.IsRowChanged());
    model.SetCurrentCellText("new b");
    EXPECT_TRUE(model.IsRowChanged());
    EXPECT_EQ(model.CellText(1, 1), "new b");
    model.Go(GridMove::Right);  // within the row: nothing written yet
    EXPECT_TRUE(records.writes.empty());
    model.SetCurrentCellText("new c");
    // Go returns true once the row is left and its write is accepted.
    ASSERT_TRUE(model.Go(GridMove::Down));
    ASSERT_EQ(records.writes.size(), 1u);
    EXPECT_EQ(records.writes[0].first, 1u);
    // Field 0 was not edited, so it is absent from the changes.
    EXPECT_EQ(records.writes[0].second, (RowChanges{{1, "new b"}, {2, "new c"}}));
    EXPECT_FALSE(model.IsRowChanged());
    EXPECT_EQ(model.CellText(1, 1), "new b");  // read again from the records
}

TEST(GridModel, ARefusedWriteKeepsTheRowAndEscapeUndoesTheCellThenTheRow) {
    MemoryRecords records(3);
    GridModel model(records);
    model.SetCurrentCellText("x");
    model.Go(GridMove::Right);
    model.SetCurrentCellText("y");
    records.refuse = true;
    // The refused write makes Go fail: the current row stays 0 and both edits remain pending.
    EXPECT_FALSE(model.Go(GridMove::Down));
    EXPECT_EQ(model.CurrentRow(), 0u);
    EXPECT_EQ(model.CellText(0, 0), "x");
    EXPECT_EQ(model.CellText(0, 1), "y");
    EXPECT_TRUE(model.CancelChange());  // the current cell
    EXPECT_EQ(model.CellText(0, 1), "r0b");
    EXPECT_TRUE(model.IsRowChanged());
    model.Go(GridMove::Right);
    EXPECT_TRUE(model.CancelChange());  // no change in this cell: the whole row
    EXPECT_FALSE(model.IsRowChanged());
    EXPECT_EQ(model.CellText(0, 0), "r0a");
    // Nothing is left to undo, so CancelChange reports false.
    EXPECT_FALSE(model.CancelChange());
    EXPECT_TRUE(model.Go(GridMove::Down));
    // refuse is still set, so a move that succeeds with no logged write shows that no write was
    // tried.
    EXPECT_TRUE(records.writes.empty());
}

TEST(GridModel, TheNewRowAddsARecordWhenLeftAndANewRowFollows) {
    MemoryRecords records(2);
    GridModel model(records);
    model.Go(GridMove::LastRow);
    ASSERT_TRUE(model.IsNewRow(model.CurrentRow()));
    EXPECT_EQ(model.CellText(2, 0), "");
    model.SetCurrentCellText("added");
    ASSERT_TRUE(model.Go(GridMove::Up));
    ASSERT_EQ(records.writes.size(), 1u);
    // The new row's write uses index 2, the record count, which MemoryRecords turns into an
    // appended record.
    EXPECT_EQ(records.writes[0], (std::pair<std::size_t, RowChanges>{2, {{0, "added"}}}));
    EXPECT_EQ(model.RecordCount(), 3u);
    // Up from row 2 lands on row 1; the new row is now row 3.
    EXPECT_EQ(model.CurrentRow(), 1u);

    // Tab off the last cell of the new row adds it and lands on the next new row.
    model.MoveTo(3, 2);
    model.SetCurrentCellText("last");
    ASSERT_TRUE(model.Go(GridMove::NextCell));
    EXPECT_EQ(model.RecordCount(), 4u);
    // There are four records now, so the next new row is row 4 and the move lands on its first
    // column.
    EXPECT_EQ(model.CurrentRow(), 4u);
    EXPECT_EQ(model.CurrentColumn(), 0u);
    EXPECT_TRUE(model.IsNewRow(4));

    // Moving along the new row keeps its changes; leaving it adds them.
    model.SetCurrentCellText("fifth");
    model.MoveTo(4, 1);
    EXPECT_EQ(model.CurrentRow(), 4u);  // the same row: not left
    // Leaving row 4 writes its pending field 0 as a fifth record.
    model.MoveTo(0, 0);
    EXPECT_EQ(model.RecordCount(), 5u);
    EXPECT_EQ(model.CellText(4, 0), "fifth");
}

TEST(GridModel, DeletesTheCurrentRecordAndTheNextOneBecomesCurrent) {
    MemoryRecords records(3);
    GridModel model(records);
    model.MoveTo(1, 2);
    model.SelectRow();
    EXPECT_TRUE(model.IsRowSelected());
    ASSERT_TRUE(model.DeleteCurrentRow());
    EXPECT_FALSE(model.IsRowSelected());
    EXPECT_EQ(model.RecordCount(), 2u);
    // The current row index stays 1, which now holds the former record 2.
    EXPECT_EQ(model.CurrentRow(), 1u);
    EXPECT_EQ(model.CellText(1, 0), "r2a");

    records.refuse = true;
    EXPECT_FALSE(model.DeleteCurrentRow());
    EXPECT_EQ(model.RecordCount(), 2u);
    records.refuse = false;

    model.Go(GridMove::LastRow);
    model.SetCurrentCellText("never");
    EXPECT_FALSE(model.DeleteCurrentRow());  // the new row: its changes go
    EXPECT_FALSE(model.IsRowChanged());
    // Nothing reached the records: the new row's edit was dropped, not written.
    EXPECT_EQ(records.rows.size(), 2u);
}

TEST(GridModel, OnlyTheRowsInViewAreReadAndTheCurrentRowStaysInView) {
    MemoryRecords records(1000);
    GridModel model(records);
    model.SetPageRows(10);
    // Reads field 0 of each row in view, rows 0 to 9.
    for (std::size_t row = model.TopRow(); row < model.TopRow() + model.PageRows(); ++row) model.CellText(row, 0);
    EXPECT_EQ(model.RowsRead(), 10u);

    model.Go(GridMove::PageDown);
    EXPECT_EQ(model.CurrentRow(), 10u);
    // PageDown moves 10 rows to row 10, one past the view of rows 0 to 9, so the view scrolls by
    // one.
    EXPECT_EQ(model.TopRow(), 1u);
    // ScrollTo moves only the view; the current row stays 10, as the Down below shows.
    model.ScrollTo(500);
    EXPECT_EQ(model.TopRow(), 500u);
    for (std::size_t row = model.TopRow(); row < model.TopRow() + model.PageRows(); ++row) model.CellText(row, 0);
    EXPECT_EQ(model.RowsRead(), 20u);
    model.ScrollTo(5000);
    EXPECT_EQ(model.TopRow(), model.MaxTopRow());
    EXPECT_EQ(model.MaxTopRow(), 991u);  // 1000 records and the new row, 10 in view

    model.Go(GridMove::Down);  // the current row comes back into view
    EXPECT_EQ(model.CurrentRow(), 11u);
    // Row 11 lies above the top of 991, so the view scrolls back until row 11 is the top row.
    EXPECT_EQ(model.TopRow(), 11u);
    // Far fewer than the 1000 records were read by all of this.
    EXPECT_LT(records.reads.size(), 40u);
}

}  // namespace
}  // namespace quil::grid
