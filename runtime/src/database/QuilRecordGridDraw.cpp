// The data grid: its measures, scroll bars and drawing.
#include "QuilRecordGridWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "quil/QuilControls.h"
#include "quil/QuilWindow.h"

using namespace quil::grid;

// ---- measures and drawing ----

void QuilRecordGrid::Window::Measure() {
    // Selects the same font that Paint selects, so measured text matches drawn text. Rows are the
    // text height plus 8, but at least 21 pixels: 13 gives 21, 16 gives 24. A column is at least
    // its name's width plus 12 and kMinColumnWidth, and never narrower than its current width.
    HDC dc = GetDC(hwnd_);
    const HGDIOBJ old = SelectObject(dc, form_->GetFontHandle() ? form_->GetFontHandle() : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    rowHeight_ = std::max(static_cast<int>(metrics.tmHeight) + 8, 21);
    headerHeight_ = rowHeight_;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const QuilString name = records_.FieldName(i);
        SIZE size{};
        GetTextExtentPoint32A(dc, name.c_str(), name.GetLength(), &size);
        columns_[i].width = std::max({columns_[i].width, static_cast<int>(size.cx) + 12, kMinColumnWidth});
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
}

void QuilRecordGrid::Window::Relayout() {
    if (!hwnd_) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Counts only whole rows below the header, with at least one. For example, a client height of
    // 200 with a header and rows of 21 gives 179 / 21 = 8.
    const int rows = (client.bottom - headerHeight_) / rowHeight_;
    model_.SetPageRows(static_cast<std::size_t>(std::max(rows, 1)));
    const int dataWidth = std::max(static_cast<int>(client.right) - kGutterWidth, 0);
    // Limits the horizontal scroll to the columns' total width minus the visible width. For
    // example, columns summing to 300 in a 200-pixel data area allow scrolling up to 100, and
    // columns narrower than the area allow none.
    scrollX_ = std::clamp(scrollX_, 0, std::max(TotalWidth() - kGutterWidth - dataWidth, 0));
    UpdateScrollBars();
    InvalidateRect(hwnd_, nullptr, FALSE);
    PlaceEditor();
}

void QuilRecordGrid::Window::UpdateScrollBars() {
    RECT client{};
    GetClientRect(hwnd_, &client);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The vertical bar counts rows, with one page of PageRows and the top row as position. The
    // horizontal bar counts pixels of column width past the gutter.
    info.nMax = static_cast<int>(model_.RowCount()) - 1;
    info.nPage = static_cast<UINT>(model_.PageRows());
    info.nPos = static_cast<int>(model_.TopRow());
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    info.nMax = TotalWidth() - kGutterWidth - 1;
    info.nPage = static_cast<UINT>(std::max(static_cast<int>(client.right) - kGutterWidth, 0));
    info.nPos = scrollX_;
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
}

int QuilRecordGrid::Window::ColumnLeft(std::size_t column) const {
    // Starts after the gutter, shifted by the scroll, and adds the widths of earlier columns. An
    // index past the end gives the right edge of the last column.
    int x = kGutterWidth - scrollX_;
    for (std::size_t i = 0; i < column && i < columns_.size(); ++i) x += columns_[i].width;
    return x;
}

int QuilRecordGrid::Window::TotalWidth() const {
    int width = kGutterWidth;
    for (const Column& column : columns_) width += column.width;
    return width;
}

RECT QuilRecordGrid::Window::CellRect(std::size_t row, std::size_t column) const {
    // Rows above the top row give a negative top. A column past the end gets zero width.
    const int top = headerHeight_ + (static_cast<int>(row) - static_cast<int>(model_.TopRow())) * rowHeight_;
    const int left = ColumnLeft(column);
    return RECT{left, top, left + (column < columns_.size() ? columns_[column].width : 0), top + rowHeight_};
}

bool QuilRecordGrid::Window::HitTest(int x, int y, std::size_t& row, std::size_t& column, bool& gutter) const {
    if (y < headerHeight_) return false;
    // For example, y = header height + 2 × row height + 5 gives the top row plus 2.
    row = model_.TopRow() + static_cast<std::size_t>((y - headerHeight_) / rowHeight_);
    if (row >= model_.RowCount()) return false;
    gutter = x < kGutterWidth;
    // A gutter click keeps the current column, so it moves only between rows.
    if (gutter) {
        column = model_.CurrentColumn();
        return true;
    }
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int left = ColumnLeft(i);
        if (x >= left && x < left + columns_[i].width) {
            column = i;
            return true;
        }
    }
    return false;
}

void QuilRecordGrid::Window::InvalidateRow(std::size_t row) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    RECT line = CellRect(row, 0);
    // Spans the whole width, including the gutter, so the row's marker is redrawn too.
    line.left = 0;
    line.right = client.right;
    InvalidateRect(hwnd_, &line, FALSE);
}

std::string QuilRecordGrid::Window::DisplayText(std::size_t column, const std::string& text) const {
    // Only bound-list columns with non-empty text are translated into item text.
    if (column >= columns_.size() || !columns_[column].boundList || text.empty()) return text;
    auto* list = dynamic_cast<QuilListControl*>(columns_[column].editor);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Trailing characters, as in "12x", or a column without a list show the raw text. A number
    // with no matching item data also stays as it is.
    if (!list || *end) return text;
    for (int i = 0, count = list->GetCount(); i < count; ++i) {
        if (list->GetItemData(i) != static_cast<LPARAM>(value)) continue;
        QuilString item;
        list->GetItemText(i, item);
        return item.c_str();
    }
    return text;
}

void QuilRecordGrid::Window::PaintCell(HDC dc, const RECT& cell, std::size_t row, std::size_t column) {
    const std::string text = model_.CellText(row, column);
    const bool check = column < columns_.size() && dynamic_cast<QuilCheckBox*>(columns_[column].editor);
    if (check) {
        const int size = 13;
        // Centers a 13-pixel check box in the cell.
        RECT box{cell.left + (cell.right - cell.left - size) / 2, cell.top + (cell.bottom - cell.top - size) / 2, 0, 0};
        box.right = box.left + size;
        box.bottom = box.top + size;
        DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (IsTrueText(text) ? DFCS_CHECKED : 0));
        return;
    }
    const std::string shown = DisplayText(column, text);
    // Text is inset 4 pixels on the left and 3 on the right.
    RECT inner{cell.left + 4, cell.top, cell.right - 3, cell.bottom};
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &inner,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Cells are drawn first, then the header row and the gutter over them, so cells scrolled under
// those areas are covered. This order must be kept.
void QuilRecordGrid::Window::Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ oldFont = SelectObject(dc, form_->GetFontHandle() ? form_->GetFontHandle() : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    HPEN linePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HGDIOBJ oldPen = SelectObject(dc, linePen);

    const std::size_t firstRow = model_.TopRow();
    // One extra row is drawn for a partly visible last row, capped at the row count.
    const std::size_t lastRow = std::min(model_.RowCount(), firstRow + model_.PageRows() + 1);
    for (std::size_t row = firstRow; row < lastRow; ++row) {
        const bool selected = model_.IsRowSelected() && row == model_.CurrentRow();
        RECT line = CellRect(row, 0);
        line.left = kGutterWidth;
        // The row's line stops at the last column's edge.
        line.right = std::min(static_cast<int>(client.right), TotalWidth() - scrollX_);
        if (selected) FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            const RECT cell = CellRect(row, column);
            // Cells wholly under the gutter or past the right edge are skipped.
            if (cell.right < kGutterWidth || cell.left > client.right) continue;
            PaintCell(dc, cell, row, column);
            MoveToEx(dc, cell.right - 1, cell.top, nullptr);
            LineTo(dc, cell.right - 1, cell.bottom);
        }
        MoveToEx(dc, kGutterWidth, line.bottom - 1, nullptr);
        LineTo(dc, line.right, line.bottom - 1);
    }
    // The current cell, when its column has no control over it.
    if (!model_.IsRowSelected() && model_.CurrentRow() >= firstRow && model_.CurrentRow() < lastRow) {
        RECT cell = CellRect(model_.CurrentRow(), model_.CurrentColumn());
        InflateRect(&cell, -1, -1);
        // The focus rectangle is drawn only while the grid has the focus.
        if (GetFocus() == hwnd_) DrawFocusRect(dc, &cell);
    }

    // The header row with the field names, then the row headers.
    RECT header{0, 0, client.right, headerHeight_};
    FillRect(dc, &header, GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        RECT cell{ColumnLeft(column), 0, ColumnLeft(column) + columns_[column].width, headerHeight_};
        // Header cells scrolled wholly under the gutter are skipped; partly hidden ones are
        // covered by the corner drawn below.
        if (cell.right < kGutterWidth) continue;
        DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
        const QuilString name = records_.FieldName(column);
        RECT inner{cell.left + 4, 0, cell.right - 3, headerHeight_};
        DrawTextA(dc, name.c_str(), name.GetLength(), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    RECT gutter{0, headerHeight_, kGutterWidth, client.bottom};
    FillRect(dc, &gutter, GetSysColorBrush(COLOR_BTNFACE));
    RECT corner{0, 0, kGutterWidth, headerHeight_};
    DrawEdge(dc, &corner, BDR_RAISEDINNER, BF_RECT);
    for (std::size_t row = firstRow; row < lastRow; ++row) {
        RECT cell = CellRect(row, 0);
        cell.left = 0;
        cell.right = kGutterWidth;
        DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
        const int midY = (cell.top + cell.bottom) / 2;
        // The triangle is filled white while the row has unwritten changes, and black otherwise.
        if (row == model_.CurrentRow()) {
            // The current row: a triangle, hollow while its changes are not written yet.
            const POINT mark[3] = {{6, midY - 4}, {6, midY + 4}, {11, midY}};
            const HGDIOBJ oldBrush = SelectObject(dc, model_.IsRowChanged() ? GetStockObject(WHITE_BRUSH)
                                                                             : GetStockObject(BLACK_BRUSH));
            // A black pen is created and deleted for each marker, so the grid-line pen is restored
            // afterward.
            HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            const HGDIOBJ previous = SelectObject(dc, black);
            Polygon(dc, mark, 3);
            SelectObject(dc, previous);
            DeleteObject(black);
            SelectObject(dc, oldBrush);
        } else if (model_.IsNewRow(row)) {
            RECT inner = cell;
            DrawTextA(dc, "*", 1, &inner, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
    }
    // Restores the DC's objects before deleting the pen created at the start.
    SelectObject(dc, oldPen);
    DeleteObject(linePen);
    SelectObject(dc, oldFont);
}
