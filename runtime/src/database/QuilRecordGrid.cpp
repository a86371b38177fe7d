// The data grid's window: draws what the grid model says, turns keys, clicks and scroll
// bars into the model's moves, and puts the column's control over the current cell.
#include "quil/QuilRecordGrid.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GridModel.h"
#include "QuilGridRecords.h"
#include "quil/QuilADO.h"
#include "quil/QuilControls.h"
#include "quil/QuilDao.h"
#include "quil/QuilPrompt.h"
#include "quil/QuilWindow.h"

using quil::grid::GridModel;
using quil::grid::GridMove;

namespace {

constexpr char kGridClass[] = "QuilDataGrid";
constexpr UINT_PTR kFormSubclassId = 0x51474431;  // "QGD1"
constexpr int kGutterWidth = 20;
constexpr int kMinColumnWidth = 48;
constexpr int kComboListHeight = 160;
constexpr char kDeletePrompt[] = "Delete the selected record?";
constexpr char kDeleteCaption[] = "Delete record";

short ShiftState() {
    short shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= 1;
    if (GetKeyState(VK_CONTROL) < 0) shift |= 2;
    if (GetKeyState(VK_MENU) < 0) shift |= 4;
    return shift;
}

bool IsTrueText(const std::string& text) {
    if (text.empty()) return false;
    if (_stricmp(text.c_str(), "true") == 0 || _stricmp(text.c_str(), "yes") == 0) return true;
    return std::strtod(text.c_str(), nullptr) != 0;
}

}  // namespace

class QuilRecordGrid::Window {
public:
    struct Column {
        QuilControl* editor = nullptr;
        bool boundList = false;
        int width = 0;
    };

    Window(QuilRecordGrid& owner, QuilWindow* form, QuilRecordsetBase& records)
        : owner_(owner), form_(form), records_(records), model_(records_) {}

    bool Create();
    void Move(int x, int y, int width, int height) {
        if (hwnd_) MoveWindow(hwnd_, x, y, width, height, TRUE);
    }
    void CellEdited() {
        if (loadingEditor_) return;
        TakeEditorValue();
        InvalidateRow(model_.CurrentRow());
    }
    bool KeyDown(int key, short shift, bool fromEditor);
    void AddEditor(int col, QuilControl* control, bool boundList);
    void Refresh() {
        model_.Reset();
        Relayout();
        LoadEditor();
    }
    bool CellRectInView(long row, int col, RECT* rect) const {
        if (row < 0 || col < 0 || static_cast<std::size_t>(col) >= columns_.size() || !rect) return false;
        const auto at = static_cast<std::size_t>(row);
        if (at < model_.TopRow() || at >= model_.TopRow() + model_.PageRows() || at >= model_.RowCount()) return false;
        *rect = CellRect(at, static_cast<std::size_t>(col));
        return true;
    }
    HWND Handle() const { return hwnd_; }
    long CurrentRow() const { return static_cast<long>(model_.CurrentRow()); }
    int CurrentCol() const { return static_cast<int>(model_.CurrentColumn()); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);

    void Measure();
    void Relayout();
    void UpdateScrollBars();
    void Paint(HDC dc, const RECT& client);
    void PaintCell(HDC dc, const RECT& cell, std::size_t row, std::size_t column);
    int ColumnLeft(std::size_t column) const;
    int TotalWidth() const;
    RECT CellRect(std::size_t row, std::size_t column) const;
    bool HitTest(int x, int y, std::size_t& row, std::size_t& column, bool& gutter) const;
    void InvalidateRow(std::size_t row);

    Column* CurrentEditor();
    std::string ReadEditor(const Column& column) const;
    void WriteEditor(Column& column, const std::string& text);
    std::string DisplayText(std::size_t column, const std::string& text) const;
    void TakeEditorValue();
    void LoadEditor();
    void PlaceEditor();
    bool FocusInGrid() const;
    void AfterMove(bool focusEditor);
    bool Go(GridMove move);
    void DeleteSelectedRow();
    void Scroll(int bar, int code);
    bool CaretAtEdge(const Column& column, bool left) const;

    QuilRecordGrid& owner_;
    QuilWindow* form_;
    QuilGridRecords records_;
    GridModel model_;
    HWND hwnd_ = nullptr;
    std::vector<Column> columns_;
    int rowHeight_ = 22;
    int headerHeight_ = 22;
    int scrollX_ = 0;
    bool loadingEditor_ = false;
    // The cell the editor shows, what it was given and what it held then: an editor that
    // still holds that leaves the cell as it was.
    std::size_t editorRow_ = static_cast<std::size_t>(-1);
    std::size_t editorColumn_ = static_cast<std::size_t>(-1);
    std::string editorGiven_;
    std::string editorHeld_;
};

bool QuilRecordGrid::Window::Create() {
    if (!form_ || !form_->m_hWnd) return false;
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &Window::Procedure;
        windowClass.hInstance = QuilWindowClassInstance();
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kGridClass;
        return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) return false;
    RECT client{};
    GetClientRect(form_->m_hWnd, &client);
    hwnd_ = CreateWindowExA(WS_EX_CLIENTEDGE, kGridClass, "",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPSIBLINGS, 0, 0,
                            client.right, client.bottom, form_->m_hWnd, nullptr, QuilWindowClassInstance(), this);
    if (!hwnd_) return false;
    // The record being edited is written when the user closes the form.
    SetWindowSubclass(form_->m_hWnd, &Window::FormProcedure, kFormSubclassId, reinterpret_cast<DWORD_PTR>(this));
    columns_.resize(model_.ColumnCount());
    for (std::size_t i = 0; i < columns_.size(); ++i) records_.SetValueKind(i, QuilGridValue::Text);
    Measure();
    Relayout();
    return true;
}

void QuilRecordGrid::Window::AddEditor(int col, QuilControl* control, bool boundList) {
    if (col < 0 || static_cast<std::size_t>(col) >= columns_.size() || !control || !control->m_hWnd) return;
    Column& column = columns_[static_cast<std::size_t>(col)];
    column.editor = control;
    column.boundList = boundList && dynamic_cast<QuilListControl*>(control) != nullptr;
    const bool check = dynamic_cast<QuilCheckBox*>(control) != nullptr;
    records_.SetValueKind(static_cast<std::size_t>(col),
                          check ? QuilGridValue::Boolean : column.boundList ? QuilGridValue::Number : QuilGridValue::Text);
    ShowWindow(control->m_hWnd, SW_HIDE);
    // Records that can not be changed (a view, a statement) are shown, not edited.
    if (!model_.CanChange()) {
        if (dynamic_cast<QuilTextBox*>(control))
            SendMessageA(control->m_hWnd, EM_SETREADONLY, TRUE, 0);
        else
            EnableWindow(control->m_hWnd, FALSE);
    }
    const RECT& rect = control->GetRect();
    column.width = std::max(column.width, static_cast<int>(rect.right - rect.left));
    Relayout();
    editorRow_ = editorColumn_ = static_cast<std::size_t>(-1);
    PlaceEditor();
}

// ---- measures and drawing ----

void QuilRecordGrid::Window::Measure() {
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
    const int rows = (client.bottom - headerHeight_) / rowHeight_;
    model_.SetPageRows(static_cast<std::size_t>(std::max(rows, 1)));
    const int dataWidth = std::max(static_cast<int>(client.right) - kGutterWidth, 0);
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
    const int top = headerHeight_ + (static_cast<int>(row) - static_cast<int>(model_.TopRow())) * rowHeight_;
    const int left = ColumnLeft(column);
    return RECT{left, top, left + (column < columns_.size() ? columns_[column].width : 0), top + rowHeight_};
}

bool QuilRecordGrid::Window::HitTest(int x, int y, std::size_t& row, std::size_t& column, bool& gutter) const {
    if (y < headerHeight_) return false;
    row = model_.TopRow() + static_cast<std::size_t>((y - headerHeight_) / rowHeight_);
    if (row >= model_.RowCount()) return false;
    gutter = x < kGutterWidth;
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
    line.left = 0;
    line.right = client.right;
    InvalidateRect(hwnd_, &line, FALSE);
}

std::string QuilRecordGrid::Window::DisplayText(std::size_t column, const std::string& text) const {
    if (column >= columns_.size() || !columns_[column].boundList || text.empty()) return text;
    auto* list = dynamic_cast<QuilListControl*>(columns_[column].editor);
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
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
        RECT box{cell.left + (cell.right - cell.left - size) / 2, cell.top + (cell.bottom - cell.top - size) / 2, 0, 0};
        box.right = box.left + size;
        box.bottom = box.top + size;
        DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (IsTrueText(text) ? DFCS_CHECKED : 0));
        return;
    }
    const std::string shown = DisplayText(column, text);
    RECT inner{cell.left + 4, cell.top, cell.right - 3, cell.bottom};
    DrawTextA(dc, shown.c_str(), static_cast<int>(shown.size()), &inner,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void QuilRecordGrid::Window::Paint(HDC dc, const RECT& client) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ oldFont = SelectObject(dc, form_->GetFontHandle() ? form_->GetFontHandle() : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    HPEN linePen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    const HGDIOBJ oldPen = SelectObject(dc, linePen);

    const std::size_t firstRow = model_.TopRow();
    const std::size_t lastRow = std::min(model_.RowCount(), firstRow + model_.PageRows() + 1);
    for (std::size_t row = firstRow; row < lastRow; ++row) {
        const bool selected = model_.IsRowSelected() && row == model_.CurrentRow();
        RECT line = CellRect(row, 0);
        line.left = kGutterWidth;
        line.right = std::min(static_cast<int>(client.right), TotalWidth() - scrollX_);
        if (selected) FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        for (std::size_t column = 0; column < columns_.size(); ++column) {
            const RECT cell = CellRect(row, column);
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
        if (GetFocus() == hwnd_) DrawFocusRect(dc, &cell);
    }

    // The header row with the field names, then the row headers.
    RECT header{0, 0, client.right, headerHeight_};
    FillRect(dc, &header, GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        RECT cell{ColumnLeft(column), 0, ColumnLeft(column) + columns_[column].width, headerHeight_};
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
        if (row == model_.CurrentRow()) {
            // The current row: a triangle, hollow while its changes are not written yet.
            const POINT mark[3] = {{6, midY - 4}, {6, midY + 4}, {11, midY}};
            const HGDIOBJ oldBrush = SelectObject(dc, model_.IsRowChanged() ? GetStockObject(WHITE_BRUSH)
                                                                             : GetStockObject(BLACK_BRUSH));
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
    SelectObject(dc, oldPen);
    DeleteObject(linePen);
    SelectObject(dc, oldFont);
}

// ---- the editor over the current cell ----

QuilRecordGrid::Window::Column* QuilRecordGrid::Window::CurrentEditor() {
    const std::size_t column = model_.CurrentColumn();
    if (column >= columns_.size() || !columns_[column].editor || !columns_[column].editor->m_hWnd) return nullptr;
    return &columns_[column];
}

std::string QuilRecordGrid::Window::ReadEditor(const Column& column) const {
    if (auto* check = dynamic_cast<QuilCheckBox*>(column.editor)) return check->GetCheck() == 1 ? "1" : "0";
    if (column.boundList) {
        auto* list = static_cast<QuilListControl*>(column.editor);
        const int index = list->GetListIndex();
        if (index >= 0) return std::to_string(static_cast<long long>(list->GetItemData(index)));
    }
    QuilString text;
    column.editor->GetText(text);
    return text.c_str();
}

void QuilRecordGrid::Window::WriteEditor(Column& column, const std::string& text) {
    if (auto* check = dynamic_cast<QuilCheckBox*>(column.editor)) {
        check->SetCheck(IsTrueText(text) ? 1 : 0);
        return;
    }
    if (auto* list = dynamic_cast<QuilListControl*>(column.editor)) {
        int found = -1;
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        for (int i = 0, count = list->GetCount(); i < count && found < 0; ++i) {
            if (column.boundList) {
                if (!text.empty() && !*end && list->GetItemData(i) == static_cast<LPARAM>(value)) found = i;
            } else {
                QuilString item;
                list->GetItemText(i, item);
                if (text == item.c_str()) found = i;
            }
        }
        list->SetListIndex(found);
        if (found < 0 && !text.empty()) column.editor->SetText(text.c_str());
        return;
    }
    column.editor->SetText(text.c_str());
    if (column.editor->m_hWnd) SendMessageA(column.editor->m_hWnd, EM_SETSEL, 0, -1);
}

void QuilRecordGrid::Window::TakeEditorValue() {
    Column* column = CurrentEditor();
    if (!column || editorRow_ != model_.CurrentRow() || editorColumn_ != model_.CurrentColumn()) return;
    const std::string held = ReadEditor(*column);
    model_.SetCurrentCellText(held == editorHeld_ ? editorGiven_ : held);
}

void QuilRecordGrid::Window::LoadEditor() {
    editorRow_ = editorColumn_ = static_cast<std::size_t>(-1);
    PlaceEditor();
}

bool QuilRecordGrid::Window::FocusInGrid() const {
    const HWND focus = GetFocus();
    if (!focus) return false;
    if (focus == hwnd_) return true;
    for (const Column& column : columns_)
        if (column.editor && column.editor->m_hWnd && (focus == column.editor->m_hWnd || IsChild(column.editor->m_hWnd, focus)))
            return true;
    return false;
}

void QuilRecordGrid::Window::PlaceEditor() {
    if (!hwnd_) return;
    const bool hadFocus = FocusInGrid();
    Column* current = model_.IsRowSelected() ? nullptr : CurrentEditor();
    const std::size_t row = model_.CurrentRow();
    const bool inView = row >= model_.TopRow() && row < model_.TopRow() + model_.PageRows();
    for (Column& column : columns_)
        if (column.editor && column.editor->m_hWnd && (&column != current || !inView))
            ShowWindow(column.editor->m_hWnd, SW_HIDE);
    if (!current || !inView) {
        if (hadFocus && GetFocus() != hwnd_) ::SetFocus(hwnd_);
        return;
    }
    RECT cell = CellRect(row, model_.CurrentColumn());
    RECT client{};
    GetClientRect(hwnd_, &client);
    cell.left = std::max(cell.left, static_cast<LONG>(kGutterWidth));
    cell.right = std::min(cell.right - 1, client.right);
    cell.bottom -= 1;
    MapWindowPoints(hwnd_, form_->m_hWnd, reinterpret_cast<POINT*>(&cell), 2);
    const bool list = dynamic_cast<QuilComboBox*>(current->editor) != nullptr;
    const int height = list ? kComboListHeight : cell.bottom - cell.top;
    SetWindowPos(current->editor->m_hWnd, HWND_TOP, cell.left, cell.top, cell.right - cell.left, height, SWP_SHOWWINDOW);
    if (editorRow_ != row || editorColumn_ != model_.CurrentColumn()) {
        editorRow_ = row;
        editorColumn_ = model_.CurrentColumn();
        editorGiven_ = model_.CellText(row, editorColumn_);
        loadingEditor_ = true;
        WriteEditor(*current, editorGiven_);
        editorHeld_ = ReadEditor(*current);
        loadingEditor_ = false;
    }
    if (hadFocus && GetFocus() != current->editor->m_hWnd) current->editor->SetFocus();
}

// ---- moving ----

void QuilRecordGrid::Window::AfterMove(bool focusEditor) {
    const std::size_t row = model_.CurrentRow();
    if (!model_.IsNewRow(row)) records_.MakeCurrent(row);
    UpdateScrollBars();
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (focusEditor && !FocusInGrid()) ::SetFocus(hwnd_);
    PlaceEditor();
}

bool QuilRecordGrid::Window::Go(GridMove move) {
    TakeEditorValue();
    const bool moved = model_.Go(move);
    AfterMove(true);
    return moved;
}

void QuilRecordGrid::Window::DeleteSelectedRow() {
    if (!model_.IsRowSelected()) return;
    if (QuilMessageBox(form_->m_hWnd, kDeletePrompt, kDeleteCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    model_.DeleteCurrentRow();
    editorRow_ = editorColumn_ = static_cast<std::size_t>(-1);
    AfterMove(true);
}

bool QuilRecordGrid::Window::CaretAtEdge(const Column& column, bool left) const {
    if (!dynamic_cast<QuilTextBox*>(column.editor)) return true;
    DWORD start = 0, end = 0;
    SendMessageA(column.editor->m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const DWORD length = static_cast<DWORD>(GetWindowTextLengthA(column.editor->m_hWnd));
    if (start == 0 && end == length) return true;  // the whole text selected: the cell as a whole
    return start == end && (left ? start == 0 : end == length);
}

bool QuilRecordGrid::Window::KeyDown(int key, short shift, bool fromEditor) {
    const bool withShift = shift & 1, withControl = shift & 2;
    Column* editor = fromEditor ? CurrentEditor() : nullptr;
    switch (key) {
    case VK_TAB: Go(withShift ? GridMove::PreviousCell : GridMove::NextCell); return true;
    case VK_RETURN: Go(GridMove::NextCell); return true;
    case VK_ESCAPE:
        TakeEditorValue();
        model_.CancelChange();
        LoadEditor();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return true;
    case VK_UP:
    case VK_DOWN:
        if (editor && dynamic_cast<QuilComboBox*>(editor->editor) &&
            SendMessageA(editor->editor->m_hWnd, CB_GETDROPPEDSTATE, 0, 0))
            return false;  // moving in the open list
        Go(key == VK_UP ? GridMove::Up : GridMove::Down);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        if (editor && !CaretAtEdge(*editor, key == VK_LEFT)) return false;
        Go(key == VK_LEFT ? GridMove::Left : GridMove::Right);
        return true;
    case VK_PRIOR: Go(GridMove::PageUp); return true;
    case VK_NEXT: Go(GridMove::PageDown); return true;
    case VK_HOME:
    case VK_END:
        if (withControl) {
            Go(key == VK_HOME ? GridMove::FirstRow : GridMove::LastRow);
            return true;
        }
        if (editor && dynamic_cast<QuilTextBox*>(editor->editor)) return false;
        Go(key == VK_HOME ? GridMove::RowStart : GridMove::RowEnd);
        return true;
    case VK_SPACE:
        if (!withShift) return false;
        // Shift+Space selects the row, as a click on its header does.
        TakeEditorValue();
        model_.SelectRow();
        ::SetFocus(hwnd_);
        PlaceEditor();
        InvalidateRect(hwnd_, nullptr, FALSE);
        return true;
    case VK_DELETE:
        if (!model_.IsRowSelected()) return false;
        DeleteSelectedRow();
        return true;
    default:
        return false;
    }
}

void QuilRecordGrid::Window::Scroll(int bar, int code) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd_, bar, &info);
    const int line = bar == SB_VERT ? 1 : 16;
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= std::max(page, 1); break;
    case SB_PAGEDOWN: position += std::max(page, 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = info.nMin; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
    }
    position = std::clamp(position, 0, std::max(info.nMax - std::max(page, 1) + 1, 0));
    if (bar == SB_VERT)
        model_.ScrollTo(static_cast<std::size_t>(position));
    else
        scrollX_ = position;
    UpdateScrollBars();
    InvalidateRect(hwnd_, nullptr, FALSE);
    PlaceEditor();
}

// ---- messages ----

LRESULT CALLBACK QuilRecordGrid::Window::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<Window*>(create->lpCreateParams)->hwnd_ = window;
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!self) return DefWindowProcA(window, message, w, l);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->owner_.m_hWnd = nullptr;
        // The grid belongs to its window: it goes with it.
        delete &self->owner_;
        return DefWindowProcA(window, message, w, l);
    }
    return self->Handle(message, w, l);
}

LRESULT CALLBACK QuilRecordGrid::Window::FormProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                                      DWORD_PTR data) {
    auto* self = reinterpret_cast<Window*>(data);
    if (message == WM_CLOSE && self->hwnd_) {
        self->TakeEditorValue();
        // A record the database refuses keeps the form open, so that it can be mended or
        // cancelled with Escape.
        if (!self->model_.WriteRow()) return 0;
        self->InvalidateRow(self->model_.CurrentRow());
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &Window::FormProcedure, id);
    if (message == WM_SETFOCUS && self->hwnd_) {
        // The form gives the focus to its first control, which is a column's hidden
        // editor: the grid takes it instead and hands it to the current cell's.
        const LRESULT result = DefSubclassProc(window, message, w, l);
        const HWND focus = GetFocus();
        if (focus && focus != self->hwnd_ && !IsWindowVisible(focus) && IsChild(window, focus)) ::SetFocus(self->hwnd_);
        return result;
    }
    return DefSubclassProc(window, message, w, l);
}

LRESULT QuilRecordGrid::Window::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        RECT client{};
        GetClientRect(hwnd_, &client);
        // Drawn off screen first: the rows would flicker while scrolling.
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(static_cast<int>(client.right), 1),
                                                std::max(static_cast<int>(client.bottom), 1));
        const HGDIOBJ old = SelectObject(memory, bitmap);
        Paint(memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(hwnd_, &paint);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
        // The form may be going already: only its window is touched.
        RemoveWindowSubclass(GetParent(hwnd_), &Window::FormProcedure, kFormSubclassId);
        return 0;
    case WM_SIZE: Relayout(); return 0;
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(w)); return 0;
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(w)); return 0;
    case WM_MOUSEWHEEL: {
        const int steps = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
        for (int i = 0; i < std::abs(steps) * 3; ++i) Scroll(SB_VERT, steps > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        PlaceEditor();
        InvalidateRow(model_.CurrentRow());
        return 0;
    case WM_KILLFOCUS: InvalidateRow(model_.CurrentRow()); return 0;
    case WM_KEYDOWN:
        if (KeyDown(static_cast<int>(w), ShiftState(), false)) return 0;
        break;
    case WM_LBUTTONDOWN: {
        std::size_t row = 0, column = 0;
        bool gutter = false;
        if (!HitTest(GET_X_LPARAM(l), GET_Y_LPARAM(l), row, column, gutter)) {
            ::SetFocus(hwnd_);
            return 0;
        }
        TakeEditorValue();
        model_.MoveTo(row, column);
        if (gutter && model_.CurrentRow() == row && !model_.IsNewRow(row)) {
            model_.SelectRow();
            ::SetFocus(hwnd_);
        }
        ::SetFocus(hwnd_);  // the editor over the new cell takes it from here
        AfterMove(true);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd_, message, w, l);
}

// ---- the public face ----

QuilRecordGrid::QuilRecordGrid(QuilWindow* form, QuilRecordsetBase& records)
    : window_(std::make_unique<Window>(*this, form, records)) {}

QuilRecordGrid::~QuilRecordGrid() = default;

BOOL QuilRecordGrid::Create() {
    if (!window_->Create()) return FALSE;
    m_hWnd = window_->Handle();
    return TRUE;
}

BOOL QuilRecordGrid::GetCellRect(long row, int col, RECT* rect) const { return window_->CellRectInView(row, col, rect); }

void QuilRecordGrid::Move(int x, int y, int width, int height) { window_->Move(x, y, width, height); }
void QuilRecordGrid::CellEdited() { window_->CellEdited(); }

void QuilRecordGrid::CellKeyDown(short* key, short shift) {
    if (key && window_->KeyDown(*key, shift, true)) *key = 0;
}

void QuilRecordGrid::CellKeyDown(long* key, long*) {
    if (key && window_->KeyDown(static_cast<int>(*key), ShiftState(), true)) *key = 0;
}

void QuilRecordGrid::AddControlForCol(int col, QuilControl* control, BOOL combo) {
    window_->AddEditor(col, control, combo != FALSE);
}

void QuilRecordGrid::Refresh() { window_->Refresh(); }
long QuilRecordGrid::GetCurrentRow() const { return window_->CurrentRow(); }
int QuilRecordGrid::GetCurrentCol() const { return window_->CurrentCol(); }

QuilDaoGrid* QuilDaoCreateGrid(QuilWindow* window, QuilDaoRecordset& records) {
    auto* grid = new QuilDaoGrid(window, records);
    if (grid->Create()) return grid;
    delete grid;
    return nullptr;
}

QuilADOGrid* QuilADOCreateGrid(QuilWindow* window, QuilADORecordset& records) {
    auto* grid = new QuilADOGrid(window, records);
    if (grid->Create()) return grid;
    delete grid;
    return nullptr;
}
