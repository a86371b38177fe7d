// The property grid's state and rules, without a window: two columns of rows (names on the
// left, values on the right), one selected row, a vertical scroll position, and where each
// row lands on the picture. clsGrid draws what this decides and reports the cells to the
// properties window's editors.
//
// Rows are numbered from 1 to TotalCount(). Rows are drawn at a pitch of row height + 4
// pixels from Start() down; the value column begins at the widest name + 10.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The scroll bar as the grid drives it: it runs from 1 to maximum.
struct GridScroll {
    bool shown = false;
    int minimum = 1;
    int maximum = 1;
    int value = 1;
    int largeChange = 1;
};

class GridModel {
public:
    static constexpr int kOffScreen = -1000;

    struct Row {
        std::wstring name, value;
        int x = kOffScreen, y = kOffScreen;  // the value cell's left and the row's top, while on screen
    };

    // measure: a text's width in pixels, as it is drawn.
    GridModel(std::function<int(std::wstring_view)> measure, int rowHeight, int start = 0);

    // ---- rows ----
    // n empty rows; the scroll bar is hidden and the selection and name width start again.
    void SetRows(int n);
    // The same list rebuilt (after an edit): the scroll position and the selected row stay.
    void SetRows_Gently(int n);
    // False for a row below 0 or above TotalCount() (row 0 stores nothing).
    bool SetRow(int row, std::wstring name, std::wstring value);
    // False for a row outside 1..TotalCount().
    bool SetValue(int row, std::wstring value);
    std::wstring GetName(int row) const;
    std::wstring GetValue(int row) const;
    std::wstring GetCurrentName() const { return GetName(selectedRow_); }
    std::wstring GetCurrentValue() const { return GetValue(selectedRow_); }
    int TotalCount() const { return static_cast<int>(rows_.size()); }
    const Row& RowAt(int row) const { return rows_[static_cast<size_t>(row - 1)]; }

    // ---- selection ----
    int GetSelectedRow() const { return selectedRow_; }
    // 0 selects nothing; a row outside the list is ignored.
    void SelectRow(int row);
    int GetSelectedCol() const { return selectedCol_; }
    void SetSelectedCol(int column) { selectedCol_ = column == 2 ? 2 : 1; }

    // ---- geometry ----
    int RowHeight() const { return rowHeight_; }
    int Pitch() const { return rowHeight_ + 4; }
    int Start() const { return start_; }
    int NameWidth() const { return nameWidth_; }
    int ValueLeft() const { return nameWidth_ + 10; }
    int SeparatorX() const { return nameWidth_ + 5; }
    // The picture the rows are drawn on, and the width the scroll bar takes when shown.
    void SetPicture(int width, int height, int scrollBarWidth);
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    int ScrollBarWidth() const { return scrollBarWidth_; }
    // Whole rows that fit below the start.
    int VisibleRows() const;
    // The width rows are shown in: the picture less the scroll bar when it is shown.
    int ShownWidth() const { return pictureWidth_ - (scroll_.shown ? scrollBarWidth_ : 0); }

    // ---- scrolling ----
    const GridScroll& Scroll() const { return scroll_; }
    // Shows or hides the bar and sets its range for the rows and the picture's height.
    void UpdateScrollBar();
    // Clamped to the bar's range; nothing while the bar is hidden.
    void SetScrollValue(int value);
    int FirstShownRow() const { return scroll_.shown ? scroll_.value : 1; }

    // ---- layout (what a paint draws) ----
    // Places every row: on screen (x, y recorded) or off it. Returns the y below the last
    // row drawn, where the closing line and the column separator end.
    int LayOut();
    bool OnScreen(int row) const;
    // The whole row band lies inside the picture.
    bool FullyShown(int row) const;

    // ---- mouse ----
    // A press (or a drag with the left button) at (x, y): scrolls one row when below the
    // picture or above the start, then selects the row and column under it. False when
    // nothing was hit (no rows, or no row there).
    bool MouseDown(int x, int y);

    // ---- keys ----
    void GoUp();
    void GoDown();
    void PageUp();
    void PageDown();
    void GoStart();
    void GoEnd();

    // The selected row's value cell, when it is on screen.
    bool SelectedValueRect(GridRect& rect) const;

private:
    void Resize(int n);
    void ScrollUntilShown(int row, int direction);

    std::function<int(std::wstring_view)> measure_;
    std::vector<Row> rows_;
    int rowHeight_;
    int start_;
    int nameWidth_ = 0;
    int selectedRow_ = 0;
    int selectedCol_ = 1;
    int pictureWidth_ = 0, pictureHeight_ = 0, scrollBarWidth_ = 16;
    GridScroll scroll_;
};
