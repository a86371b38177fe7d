// The data grid's window: made over the form, its messages turned into the model's moves,
// and the public face the generated forms call.
#include "QuilRecordGridWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "quil/QuilADO.h"
#include "quil/QuilControls.h"
#include "quil/QuilDao.h"
#include "quil/QuilWindow.h"

using namespace quil::grid;

// Needs the form's window. The window class is registered once per process: the lambda runs only
// on the first call, and a class that already exists counts as success. The child fills the form's
// client area and receives this pointer on creation. Columns are sized to the model's count and
// reset to Text before Measure reads their field names.
bool QuilRecordGrid::Window::Create() {
    if (!form_ || !form_->m_hWnd) return false;
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &Window::WindowProcedure;
        windowClass.hInstance = QuilWindowClassInstance();
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kGridClass;
        return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) return false;
    RECT client{};
    GetClientRect(form_->m_hWnd, &client);
    // Bound to this object from WM_NCCREATE on (Handle()).
    if (!CreateWindowExA(WS_EX_CLIENTEDGE, kGridClass, "",
                         WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | WS_CLIPSIBLINGS, 0, 0,
                         client.right, client.bottom, form_->m_hWnd, nullptr, QuilWindowClassInstance(), this))
        return false;
    // The record being edited is written when the user closes the form.
    SetWindowSubclass(form_->m_hWnd, &Window::FormProcedure, kFormSubclassId, reinterpret_cast<DWORD_PTR>(this));
    columns_.resize(model_.ColumnCount());
    for (std::size_t i = 0; i < columns_.size(); ++i) records_.SetValueKind(i, QuilGridValue::Text);
    Measure();
    Relayout();
    return true;
}

// Ignores a column out of range or a control without a window. A check box makes the column
// Boolean, a bound list makes it Number, and anything else makes it Text. The column only grows to
// fit the control, never shrinks. The editor is hidden until PlaceEditor puts it over the current
// cell.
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
    // Forgetting the editor's cell makes PlaceEditor treat its position as changed and place the
    // new editor.
    editorRow_ = editorColumn_ = static_cast<std::size_t>(-1);
    PlaceEditor();
}

// ---- messages ----

void QuilRecordGrid::Window::OnWindowGone() {
    // The handle is cleared before the delete; deleting the owner destroys this Window through its
    // unique_ptr, so no member may be used after this line.
    owner_.m_hWnd = nullptr;
    delete &owner_;
}

LRESULT CALLBACK QuilRecordGrid::Window::FormProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                                      DWORD_PTR data) {
    auto* self = reinterpret_cast<Window*>(data);
    // The form's messages are routed through RunAtBoundary, with DefSubclassProc as the second
    // path.
    return self->RunAtBoundary(
        message, [&] { return self->OnFormMessage(window, message, w, l, id); },
        [&] { return DefSubclassProc(window, message, w, l); });
}

LRESULT QuilRecordGrid::Window::OnFormMessage(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id) {
    // The editor's value is taken into the model before the row is written; returning 0 swallows
    // WM_CLOSE, so the form stays open.
    if (message == WM_CLOSE && hwnd_) {
        TakeEditorValue();
        // A record the database refuses keeps the form open, so that it can be mended or
        // cancelled with Escape.
        if (!model_.WriteRow()) return 0;
        InvalidateRow(model_.CurrentRow());
    }
    // The subclass is removed as the form's window goes away.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, &Window::FormProcedure, id);
    if (message == WM_SETFOCUS && hwnd_) {
        // The form gives the focus to its first control, which is a column's hidden
        // editor: the grid takes it instead and hands it to the current cell's.
        const LRESULT result = DefSubclassProc(window, message, w, l);
        const HWND focus = GetFocus();
        if (focus && focus != hwnd_ && !IsWindowVisible(focus) && IsChild(window, focus)) ::SetFocus(hwnd_);
        return result;
    }
    return DefSubclassProc(window, message, w, l);
}

LRESULT QuilRecordGrid::Window::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd_, &paint);
        RECT client{};
        GetClientRect(hwnd_, &client);
        // Drawn off screen first: the rows would flicker while scrolling.
        HDC memory = CreateCompatibleDC(dc);
        // The bitmap is at least 1 by 1, even for an empty client area.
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
    // Returning 1 skips erasing; Paint fills the whole area itself.
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY:
        // The form may be going already: only its window is touched.
        RemoveWindowSubclass(GetParent(hwnd_), &Window::FormProcedure, kFormSubclassId);
        return 0;
    case WM_SIZE: Relayout(); return 0;
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(w)); return 0;
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(w)); return 0;
    case WM_MOUSEWHEEL: {
        // Each wheel notch of 120 scrolls three lines, so a delta of 240 gives six line scrolls.
        // Smaller deltas are dropped by the integer division.
        const int steps = GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA;
        for (int i = 0; i < std::abs(steps) * 3; ++i) Scroll(SB_VERT, steps > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    }
    // The grid asks for every key, so arrows and Tab reach KeyDown instead of dialog navigation.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        PlaceEditor();
        InvalidateRow(model_.CurrentRow());
        return 0;
    case WM_KILLFOCUS: InvalidateRow(model_.CurrentRow()); return 0;
    case WM_KEYDOWN:
        // Keys that KeyDown doesn't handle fall through to default processing.
        if (KeyDown(static_cast<int>(w), ShiftState(), false)) return 0;
        break;
    case WM_LBUTTONDOWN: {
        std::size_t row = 0, column = 0;
        bool gutter = false;
        // Clicks on the header, below the last row or past the last column only focus the grid.
        if (!HitTest(GET_X_LPARAM(l), GET_Y_LPARAM(l), row, column, gutter)) {
            ::SetFocus(hwnd_);
            return 0;
        }
        // The editor's value is taken before moving, so the edit is kept in the model.
        TakeEditorValue();
        model_.MoveTo(row, column);
        // A row is selected only when the gutter was clicked, the move landed on that row, and it
        // isn't the new-record row.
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

// m_hWnd is set only once the window exists.
BOOL QuilRecordGrid::Create() {
    if (!window_->Create()) return FALSE;
    m_hWnd = window_->Handle();
    return TRUE;
}

BOOL QuilRecordGrid::GetCellRect(long row, int col, RECT* rect) const { return window_->CellRectInView(row, col, rect); }

void QuilRecordGrid::Move(int x, int y, int width, int height) { window_->Move(x, y, width, height); }
void QuilRecordGrid::CellEdited() { window_->CellEdited(); }

// When the grid handles the key, it is zeroed so the control ignores it; this overload takes the
// shift state from the caller.
void QuilRecordGrid::CellKeyDown(short* key, short shift) {
    if (key && window_->KeyDown(*key, shift, true)) *key = 0;
}

// This overload ignores its second argument and reads the shift state from ShiftState().
void QuilRecordGrid::CellKeyDown(long* key, long*) {
    if (key && window_->KeyDown(static_cast<int>(*key), ShiftState(), true)) *key = 0;
}

void QuilRecordGrid::AddControlForCol(int col, QuilControl* control, BOOL combo) {
    window_->AddEditor(col, control, combo != FALSE);
}

void QuilRecordGrid::Refresh() { window_->Refresh(); }
long QuilRecordGrid::GetCurrentRow() const { return window_->CurrentRow(); }
int QuilRecordGrid::GetCurrentCol() const { return window_->CurrentCol(); }

// A grid whose window can't be made is deleted, and the caller gets nullptr.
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
