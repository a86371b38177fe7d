// clsGrid: the property grid's window, the picture box `pct` of the properties window. It
// draws the rows of its GridModel into an off-screen image and only copies that image to
// the screen, so repainting never flickers; it owns the scroll bar `vScroll`, turns clicks
// and the scroll bar into selection and scrolling, and reports the selected value cell to
// the properties window, whose editors are children of this window.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "base/EnvironmentWindow.h"
#include "properties/GridModel.h"
#include "quil/QuilOwners.h"

class clsGrid final : public EnvironmentWindow<clsGrid> {
public:
    static constexpr wchar_t kModuleName[] = L"clsGrid";

    clsGrid();
    ~clsGrid();
    clsGrid(const clsGrid&) = delete;
    clsGrid& operator=(const clsGrid&) = delete;

    // Init: the picture box as a child of parent, rows drawn from `start` pixels down.
    bool Init(HWND parent, int start = 0);
    HWND Picture() const { return hwnd_; }
    HWND ScrollBar() const { return scroll_; }
    GridModel& Model() { return *model_; }
    const GridModel& Model() const { return *model_; }

    void SetRows(int n) { model_->SetRows(n); }
    void SetRows_Gently(int n) { model_->SetRows_Gently(n); }
    // Error 8001 "Invalid row number (n)" for a row below 0 or above TotalCount.
    void SetRow(int row, const std::wstring& name, const std::wstring& value);
    void SetValue(int row, const std::wstring& value) { model_->SetValue(row, value); }
    std::wstring GetName(int row) const { return model_->GetName(row); }
    std::wstring GetValue(int row) const { return model_->GetValue(row); }
    std::wstring GetCurrentName() const { return model_->GetCurrentName(); }
    std::wstring GetCurrentValue() const { return model_->GetCurrentValue(); }
    int GetSelectedRow() const { return model_->GetSelectedRow(); }
    int GetSelectedCol() const { return model_->GetSelectedCol(); }
    // "1" or "2".
    void SetSelectedCol(const std::wstring& column) { model_->SetSelectedCol(column == L"2" ? 2 : 1); }
    int TotalCount() const { return model_->TotalCount(); }
    // Selects a row (0 for none) and paints.
    void SelectRow(int row);
    // Lays the scroll bar out for the rows and paints everything again.
    void Refresh();
    // The selected row's value cell in the picture's pixels; false when it is not on screen.
    bool SelectedValueRect(RECT& cell) const;

    void GoUp() { Moved([this] { model_->GoUp(); }); }
    void GoDown() { Moved([this] { model_->GoDown(); }); }
    void PageUp() { Moved([this] { model_->PageUp(); }); }
    void PageDown() { Moved([this] { model_->PageDown(); }); }
    void GoStart() { Moved([this] { model_->GoStart(); }); }
    void GoEnd() { Moved([this] { model_->GoEnd(); }); }

    // The window's reactions.
    void When_Paint();      // draws the rows into the image and copies it
    void When_FastPaint();  // copies the image only
    void When_Resize();
    void When_ScrollChange(int value);
    void When_MouseDown(int x, int y);

    // Paints done into the image (a test sees that the screen only gets copies).
    int PaintCount() const { return paints_; }
    COLORREF ImagePixel(int x, int y) const;

    // What the properties window hears: a press selected (row, column); a double-click; the
    // rows moved under the editors (scrolling); a command of a child editor.
    std::function<void(int row, int column)> onMouseDown;
    std::function<void()> onDoubleClick;
    std::function<void()> onScrolled;
    std::function<void(WPARAM, LPARAM)> onCommand;

private:
    friend class QuilBoundWindow<clsGrid>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void OnScroll(int code);
    void SyncScrollBar();
    bool EnsureImage(int width, int height);
    void Moved(const std::function<void()>& move);
    int MeasureText(std::wstring_view text) const;

    struct Image;
    std::unique_ptr<Image> image_;
    std::unique_ptr<GridModel> model_;
    HWND scroll_ = nullptr;
    int paints_ = 0;
};
