// A data grid on a form: a header row with the field names and one row per record of a
// recordset, read as the rows come into view, with a row for a new record at the end. The
// current cell is edited in place by the form's control attached to its column (a text
// box, a bound combo box, a check box); the row's changes are written to the record when
// the row is left (or the form is closed), Escape cancels the cell's change and then the
// row's, and Delete on a row selected by its header asks, then deletes the record.
//
// The grid belongs to the form's window: its own child window goes when the form's window
// is destroyed, and it deletes itself then. The form keeps the pointer it was given and
// never deletes it. The DAO and ADO names for it are QuilDaoGrid and QuilADOGrid.
#pragma once

#include <windows.h>

#include <memory>

class QuilWindow;
class QuilControl;
class QuilRecordsetBase;

class QuilRecordGrid {
public:
    QuilRecordGrid(const QuilRecordGrid&) = delete;
    QuilRecordGrid& operator=(const QuilRecordGrid&) = delete;

    // In the form's client coordinates.
    void Move(int x, int y, int width, int height);
    // The change handler of a column's control: what the control holds becomes the cell's.
    void CellEdited();
    // The key-down handler of a column's control (shift: 1 Shift, 2 Ctrl, 4 Alt). A key the
    // grid takes (Tab, Enter, Escape, the arrows leaving the cell) is set to 0.
    void CellKeyDown(short* key, short shift);
    // The same with the runtime's key-down arguments (key code and key data).
    void CellKeyDown(long* key, long* data);
    // The control that edits the cells of column col (0-based, in the recordset's field
    // order); combo: a list whose items' data are the field's numbers.
    void AddControlForCol(int col, QuilControl* control, BOOL combo = FALSE);
    // Reads the records again (after the program changed them or called Requery).
    void Refresh();

    // The current record (its place in the recordset; the record count on the new-record
    // row) and column.
    long GetCurrentRow() const;
    int GetCurrentCol() const;
    // Where a cell is drawn, in the grid window's client coordinates; FALSE when it is out
    // of view.
    BOOL GetCellRect(long row, int col, RECT* rect) const;

    HWND m_hWnd = nullptr;

protected:
    QuilRecordGrid(QuilWindow* form, QuilRecordsetBase& records);
    virtual ~QuilRecordGrid();
    // Creates the grid's window over the form's client area.
    BOOL Create();

private:
    class Window;
    friend class Window;
    std::unique_ptr<Window> window_;
};
