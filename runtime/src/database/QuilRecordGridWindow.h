// The data grid's window, shared by the files that make it: QuilRecordGrid.cpp (creation,
// messages, the public face), QuilRecordGridDraw.cpp (measures and drawing) and
// QuilRecordGridEditor.cpp (the editor over the current cell, moves and keys).
#pragma once

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GridModel.h"
#include "quil/QuilBoundWindow.h"
#include "QuilGridRecords.h"
#include "quil/QuilRecordGrid.h"

class QuilWindow;
class QuilControl;

namespace quil::grid {

inline constexpr char kGridClass[] = "QuilDataGrid";
inline constexpr UINT_PTR kFormSubclassId = 0x51474431;  // "QGD1"
inline constexpr int kGutterWidth = 20;
inline constexpr int kMinColumnWidth = 48;
inline constexpr int kComboListHeight = 160;
inline constexpr char kDeletePrompt[] = "Delete the selected record?";
inline constexpr char kDeleteCaption[] = "Delete record";

// The key-down event's shift argument: 1 Shift, 2 Ctrl, 4 Alt.
inline short ShiftState() {
    short shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= 1;
    if (GetKeyState(VK_CONTROL) < 0) shift |= 2;
    if (GetKeyState(VK_MENU) < 0) shift |= 4;
    return shift;
}

// A check box column's text: a number other than 0, "true" or "yes".
inline bool IsTrueText(const std::string& text) {
    if (text.empty()) return false;
    if (_stricmp(text.c_str(), "true") == 0 || _stricmp(text.c_str(), "yes") == 0) return true;
    return std::strtod(text.c_str(), nullptr) != 0;
}

}  // namespace quil::grid

class QuilRecordGrid::Window : public QuilBoundWindow<QuilRecordGrid::Window> {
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
    long CurrentRow() const { return static_cast<long>(model_.CurrentRow()); }
    int CurrentCol() const { return static_cast<int>(model_.CurrentColumn()); }

private:
    friend class QuilBoundWindow<Window>;
    static LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data);
    LRESULT OnFormMessage(HWND form, UINT message, WPARAM w, LPARAM l, UINT_PTR id);
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    // The grid belongs to its window: it goes with it.
    void OnWindowGone();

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
    bool Go(quil::grid::GridMove move);
    void DeleteSelectedRow();
    void Scroll(int bar, int code);
    bool CaretAtEdge(const Column& column, bool left) const;

    QuilRecordGrid& owner_;
    QuilWindow* form_;
    QuilGridRecords records_;
    quil::grid::GridModel model_;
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
