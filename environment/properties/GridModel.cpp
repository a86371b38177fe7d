/*
 * Keeps the property grid's rows, selection and scroll position, and turns them into pixel places
 * without touching a window. Rows are stored from index 0 in rows_ but addressed from 1, so each
 * accessor subtracts one, and a selection of 0 means none. Callers set the picture, call
 * UpdateScrollBar, then LayOut. The key and mouse methods move selectedRow_ and scroll_.value and
 * lay out again themselves, so each row's x and y follow the new position.
 */
#include "properties/GridModel.h"

#include <algorithm>

GridModel::GridModel(std::function<int(std::wstring_view)> measure, int rowHeight, int start)
    : measure_(std::move(measure)), rowHeight_(rowHeight), start_(start) {}

// A negative count gives an empty list. The name width starts again from zero, so only names set
// after this call widen the name column.
void GridModel::Resize(int n) {
    rows_.assign(static_cast<size_t>(std::max(0, n)), Row{});
    nameWidth_ = 0;
}

void GridModel::SetRows(int n) {
    Resize(n);
    scroll_.shown = false;
    scroll_.value = 1;
    selectedRow_ = 0;
}

// The scroll value is left as it was for UpdateScrollBar to clamp. A selection past the new count
// moves to the last row, or to 0 when the list is empty.
void GridModel::SetRows_Gently(int n) {
    Resize(n);
    if (selectedRow_ > TotalCount()) selectedRow_ = TotalCount();
}

bool GridModel::SetRow(int row, std::wstring name, std::wstring value) {
    if (row < 0 || row > TotalCount()) return false;
    if (row == 0) return true;
    Row& entry = rows_[static_cast<size_t>(row - 1)];
    // The name column only grows: a shorter name never narrows it before the next Resize.
    if (measure_) nameWidth_ = std::max(nameWidth_, measure_(name));
    entry.name = std::move(name);
    entry.value = std::move(value);
    entry.x = entry.y = kOffScreen;
    return true;
}

bool GridModel::SetValue(int row, std::wstring value) {
    if (row < 1 || row > TotalCount()) return false;
    rows_[static_cast<size_t>(row - 1)].value = std::move(value);
    return true;
}

std::wstring GridModel::GetName(int row) const { return row >= 1 && row <= TotalCount() ? RowAt(row).name : L""; }

std::wstring GridModel::GetValue(int row) const { return row >= 1 && row <= TotalCount() ? RowAt(row).value : L""; }

void GridModel::SelectRow(int row) {
    if (row < 0 || row > TotalCount()) return;
    selectedRow_ = row;
}

void GridModel::SetPicture(int width, int height, int scrollBarWidth) {
    pictureWidth_ = std::max(0, width);
    pictureHeight_ = std::max(0, height);
    scrollBarWidth_ = scrollBarWidth;
}

// Integer division counts whole rows only: height 200, start 0 and row height 16 give pitch 20 and
// 10 rows.
int GridModel::VisibleRows() const { return (pictureHeight_ - start_) / Pitch(); }

void GridModel::UpdateScrollBar() {
    const int visible = VisibleRows();
    // The bar shows while fewer rows fit than the count plus 3. With 20 rows and 10 visible,
    // maximum is 20 - 10 + 3 = 13 and a page is 10 rows; with 8 rows it still shows, maximum
    // clamped to 1.
    if (visible < TotalCount() + 3) {
        scroll_.minimum = 1;
        scroll_.largeChange = std::max(1, visible);
        scroll_.maximum = std::max(1, TotalCount() - visible + 3);
        scroll_.value = std::clamp(scroll_.value, 1, scroll_.maximum);
        scroll_.shown = true;
    } else {
        scroll_.shown = false;
    }
}

void GridModel::SetScrollValue(int value) {
    if (scroll_.shown) scroll_.value = std::clamp(value, scroll_.minimum, scroll_.maximum);
}

int GridModel::LayOut() {
    const int first = FirstShownRow();
    int y = start_;
    for (int row = 1; row <= TotalCount(); ++row) {
        Row& entry = rows_[static_cast<size_t>(row - 1)];
        // Rows above the first shown one, and rows starting at or below the bottom, are hidden; a
        // row cut by the bottom is still placed. With start 0, pitch 20 and height 50, rows land
        // at 0, 20 and 40 and 60 is returned.
        if (row < first || y >= pictureHeight_) {
            entry.x = entry.y = kOffScreen;
            continue;
        }
        entry.x = ValueLeft();
        entry.y = y;
        y += Pitch();
    }
    return y;
}

bool GridModel::OnScreen(int row) const {
    return row >= 1 && row <= TotalCount() && RowAt(row).y != kOffScreen;
}

bool GridModel::FullyShown(int row) const { return OnScreen(row) && RowAt(row).y + Pitch() <= pictureHeight_; }

bool GridModel::MouseDown(int x, int y) {
    if (TotalCount() == 0) return false;
    // A press past either edge scrolls one row and then counts as a press on the edge pixel line,
    // so dragging beyond the grid selects the row at that edge.
    if (y >= pictureHeight_) {
        if (scroll_.shown && scroll_.value < scroll_.maximum) {
            ++scroll_.value;
            y = pictureHeight_ - 1;
        }
    } else if (y < start_) {
        if (scroll_.shown && scroll_.value > 1) {
            --scroll_.value;
            y = start_;
        }
    }
    LayOut();
    // x equal to ValueLeft() still counts as the name column; hits on the value column start at
    // nameWidth_ + 11.
    const int column = x < nameWidth_ + 11 ? 1 : 2;
    for (int row = FirstShownRow(); row <= TotalCount(); ++row) {
        // Placed rows form one unbroken run from the first shown row, so the first one off screen
        // ends the search.
        if (!OnScreen(row)) break;
        const int top = RowAt(row).y;
        if (y >= top && y < top + Pitch()) {
            selectedRow_ = row;
            selectedCol_ = column;
            return true;
        }
    }
    return false;
}

void GridModel::ScrollUntilShown(int row, int direction) {
    LayOut();
    // Steps one row at a time, laying out each step, until the row is whole on screen or the bar
    // reaches its end; with the bar hidden nothing moves.
    while (!FullyShown(row) && scroll_.shown &&
           (direction > 0 ? scroll_.value < scroll_.maximum : scroll_.value > 1)) {
        scroll_.value += direction;
        LayOut();
    }
}

void GridModel::GoDown() {
    if (TotalCount() == 0) return;
    selectedRow_ = std::min(selectedRow_ + 1, TotalCount());
    ScrollUntilShown(selectedRow_, +1);
}

void GridModel::GoUp() {
    if (TotalCount() == 0) return;
    selectedRow_ = std::max(selectedRow_ - 1, 1);
    ScrollUntilShown(selectedRow_, -1);
}

void GridModel::PageDown() {
    if (!scroll_.shown) return GoEnd();
    // Two rows of the old page stay in view: a page of 10 steps 8 rows. Selection and scroll value
    // move by the same step but are clamped separately.
    const int step = std::max(1, scroll_.largeChange - 2);
    selectedRow_ = std::min(selectedRow_ + step, TotalCount());
    scroll_.value = std::min(scroll_.value + step, scroll_.maximum);
    LayOut();
}

void GridModel::PageUp() {
    if (!scroll_.shown) return GoStart();
    const int step = std::max(1, scroll_.largeChange - 2);
    selectedRow_ = std::max(selectedRow_ - step, std::min(1, TotalCount()));
    scroll_.value = std::max(scroll_.value - step, 1);
    LayOut();
}

void GridModel::GoStart() {
    if (TotalCount() == 0) return;
    scroll_.value = 1;
    selectedRow_ = 1;
    LayOut();
}

void GridModel::GoEnd() {
    if (TotalCount() == 0) return;
    if (scroll_.shown) scroll_.value = scroll_.maximum;
    selectedRow_ = TotalCount();
    LayOut();
}

bool GridModel::SelectedValueRect(GridRect& rect) const {
    if (!OnScreen(selectedRow_)) return false;
    const Row& row = RowAt(selectedRow_);
    // The cell is one pitch high from the row's top and ends where the scroll bar begins.
    rect = GridRect{row.x, row.y, ShownWidth(), row.y + rowHeight_ + 4};
    return true;
}
