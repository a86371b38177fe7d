// The data grid: the column's control over the current cell, moves, keys and deleting.
#include "QuilRecordGridWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "quil/QuilControls.h"
#include "quil/QuilPrompt.h"
#include "quil/QuilWindow.h"

using namespace quil::grid;

// ---- the editor over the current cell ----

QuilRecordGrid::Window::Column* QuilRecordGrid::Window::CurrentEditor() {
    // Returns null when the model's current column has no entry in columns_, the column has no
    // editor, or the editor's window does not exist yet, so callers can skip the editor in all
    // three cases with one test.
    const std::size_t column = model_.CurrentColumn();
    if (column >= columns_.size() || !columns_[column].editor || !columns_[column].editor->m_hWnd) return nullptr;
    return &columns_[column];
}

// Check boxes read as "1" only when checked, so a grayed box (state 2) reads as "0". A bound list
// gives the item data of the selected entry as decimal text. A bound list with nothing selected,
// and any other editor, gives the window text.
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

// Check boxes take IsTrueText of the cell. Lists look for a matching entry and select it, or
// select nothing (index -1). Other editors get the text with all of it selected, which CaretAtEdge
// then reads as the whole cell.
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
                // A bound list matches on item data only when the whole text parses as a decimal
                // number: "12" finds the item whose data is 12, but "12x" leaves end on 'x' and
                // finds nothing.
                if (!text.empty() && !*end && list->GetItemData(i) == static_cast<LPARAM>(value)) found = i;
            } else {
                QuilString item;
                list->GetItemText(i, item);
                if (text == item.c_str()) found = i;
            }
        }
        list->SetListIndex(found);
        // With no matching entry, non-empty text is still put into the control's own text.
        if (found < 0 && !text.empty()) column.editor->SetText(text.c_str());
        return;
    }
    column.editor->SetText(text.c_str());
    if (column.editor->m_hWnd) SendMessageA(column.editor->m_hWnd, EM_SETSEL, 0, -1);
}

// Does nothing unless the editor still shows the model's current cell. If the editor holds exactly
// what it held when loaded, the cell gets back the text it was given. For example, "yes" loaded
// into a check box reads back as "1", so an untouched box leaves "yes" in the cell rather than
// "1".
void QuilRecordGrid::Window::TakeEditorValue() {
    Column* column = CurrentEditor();
    if (!column || editorRow_ != model_.CurrentRow() || editorColumn_ != model_.CurrentColumn()) return;
    const std::string held = ReadEditor(*column);
    model_.SetCurrentCellText(held == editorHeld_ ? editorGiven_ : held);
}

void QuilRecordGrid::Window::LoadEditor() {
    // Forgetting the loaded cell makes PlaceEditor reload the editor even when the current cell
    // has not changed.
    editorRow_ = editorColumn_ = static_cast<std::size_t>(-1);
    PlaceEditor();
}

bool QuilRecordGrid::Window::FocusInGrid() const {
    const HWND focus = GetFocus();
    if (!focus) return false;
    if (focus == hwnd_) return true;
    // A focused child of an editor also counts as focus in the grid.
    for (const Column& column : columns_)
        if (column.editor && column.editor->m_hWnd && (focus == column.editor->m_hWnd || IsChild(column.editor->m_hWnd, focus)))
            return true;
    return false;
}

// Shows the current column's editor over the current cell and hides every other editor. When a row
// is selected, or the current row is scrolled out of view, no editor is shown.
void QuilRecordGrid::Window::PlaceEditor() {
    if (!hwnd_) return;
    const bool hadFocus = FocusInGrid();
    Column* current = model_.IsRowSelected() ? nullptr : CurrentEditor();
    const std::size_t row = model_.CurrentRow();
    // With TopRow 10 and PageRows 5, rows 10 to 14 are in view.
    const bool inView = row >= model_.TopRow() && row < model_.TopRow() + model_.PageRows();
    for (Column& column : columns_)
        if (column.editor && column.editor->m_hWnd && (&column != current || !inView))
            ShowWindow(column.editor->m_hWnd, SW_HIDE);
    if (!current || !inView) {
        // Focus that was inside the grid moves to the grid window, so it is not left on an editor
        // that has just been hidden.
        if (hadFocus && GetFocus() != hwnd_) ::SetFocus(hwnd_);
        return;
    }
    RECT cell = CellRect(row, model_.CurrentColumn());
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Keeps the editor off the row gutter and inside the client area, then maps the rectangle from
    // grid to form coordinates for SetWindowPos.
    cell.left = std::max(cell.left, static_cast<LONG>(kGutterWidth));
    cell.right = std::min(cell.right - 1, client.right);
    cell.bottom -= 1;
    MapWindowPoints(hwnd_, form_->m_hWnd, reinterpret_cast<POINT*>(&cell), 2);
    const bool list = dynamic_cast<QuilComboBox*>(current->editor) != nullptr;
    // A combo box's window height includes its drop-down list, so it gets kComboListHeight instead
    // of the cell's height.
    const int height = list ? kComboListHeight : cell.bottom - cell.top;
    SetWindowPos(current->editor->m_hWnd, HWND_TOP, cell.left, cell.top, cell.right - cell.left, height, SWP_SHOWWINDOW);
    if (editorRow_ != row || editorColumn_ != model_.CurrentColumn()) {
        editorRow_ = row;
        editorColumn_ = model_.CurrentColumn();
        editorGiven_ = model_.CellText(row, editorColumn_);
        // Setting loadingEditor_ makes CellEdited ignore the change notifications that WriteEditor
        // raises.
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
    // A new row has no record yet, so only existing rows are made current in the recordset.
    if (!model_.IsNewRow(row)) records_.MakeCurrent(row);
    UpdateScrollBars();
    InvalidateRect(hwnd_, nullptr, FALSE);
    // Focus must reach the grid before PlaceEditor runs, because PlaceEditor passes focus on to
    // the editor only when the grid already has it.
    if (focusEditor && !FocusInGrid()) ::SetFocus(hwnd_);
    PlaceEditor();
}

bool QuilRecordGrid::Window::Go(GridMove move) {
    // The editor's value is stored before the move, while it still belongs to the cell it was
    // loaded for.
    TakeEditorValue();
    const bool moved = model_.Go(move);
    AfterMove(true);
    return moved;
}

void QuilRecordGrid::Window::DeleteSelectedRow() {
    if (!model_.IsRowSelected()) return;
    if (QuilMessageBox(form_->m_hWnd, kDeletePrompt, kDeleteCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    model_.DeleteCurrentRow();
    // The deleted row's cell is forgotten, so the editor reloads from whatever row becomes
    // current.
    editorRow_ = editorColumn_ = static_cast<std::size_t>(-1);
    AfterMove(true);
}

// Editors other than text boxes count as always at the edge. For the text "abc" with no selection,
// the caret at 3 lets Right move to the next cell, while the caret at 1 keeps the key in the text
// box.
bool QuilRecordGrid::Window::CaretAtEdge(const Column& column, bool left) const {
    if (!dynamic_cast<QuilTextBox*>(column.editor)) return true;
    DWORD start = 0, end = 0;
    SendMessageA(column.editor->m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const DWORD length = static_cast<DWORD>(GetWindowTextLengthA(column.editor->m_hWnd));
    if (start == 0 && end == length) return true;  // the whole text selected: the cell as a whole
    return start == end && (left ? start == 0 : end == length);
}

// Returns true when the grid has handled the key. False leaves the key to the editor or to default
// handling. Bit 1 of shift is Shift and bit 2 is Ctrl.
bool QuilRecordGrid::Window::KeyDown(int key, short shift, bool fromEditor) {
    const bool withShift = shift & 1, withControl = shift & 2;
    Column* editor = fromEditor ? CurrentEditor() : nullptr;
    switch (key) {
    case VK_TAB: Go(withShift ? GridMove::PreviousCell : GridMove::NextCell); return true;
    case VK_RETURN: Go(GridMove::NextCell); return true;
    case VK_ESCAPE:
        // The editor's value is taken before CancelChange, and LoadEditor then refreshes the
        // editor from the model.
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
        // Without Ctrl, Home and End move within a text box's text instead of along the row.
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
    // A vertical step is one row; a horizontal step is 16 units of scrollX_.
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
    // The highest position is nMax - page + 1. With nMax 99 and nPage 10, positions run from 0 to
    // 90. A page of 0 counts as 1.
    position = std::clamp(position, 0, std::max(info.nMax - std::max(page, 1) + 1, 0));
    if (bar == SB_VERT)
        model_.ScrollTo(static_cast<std::size_t>(position));
    else
        scrollX_ = position;
    UpdateScrollBars();
    InvalidateRect(hwnd_, nullptr, FALSE);
    PlaceEditor();
}
