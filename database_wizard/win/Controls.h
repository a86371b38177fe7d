// The pieces the wizard's windows are built from: child controls made in code, panels
// that hand their children's notifications to the window they sit in, list views, and the
// loop of a modal window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace quil::tablemaker::win {

// A child control in the window's font; x, y, width, height in pixels of the parent.
HWND MakeControl(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, int x, int y,
                 int width, int height, int id);
// A panel: a child window that passes WM_COMMAND, WM_NOTIFY and the colour messages of its
// controls on to its parent.
HWND MakePanel(HWND parent, int x, int y, int width, int height);
// The dialog font of the system, which every window of the wizard uses.
HFONT WizardFont();

// Radio buttons and check boxes.
bool IsChecked(HWND button);
void SetChecked(HWND button, bool checked);

// List views in report mode with full-row selection.
HWND MakeListView(HWND parent, int x, int y, int width, int height, int id, bool checkBoxes,
                  const std::vector<std::pair<std::wstring, int>>& columns);
void SetListRows(HWND list, const std::vector<std::vector<std::wstring>>& rows);
void SetListRow(HWND list, int row, const std::vector<std::wstring>& cells);
// The selected row, -1 for none.
int SelectedRow(HWND list);
void SelectRow(HWND list, int row);
int RowCount(HWND list);
std::wstring CellText(HWND list, int row, int column);

// List boxes and drop-down lists.
void SetItems(HWND list, const std::vector<std::wstring>& items, bool comboBox);
int SelectedItem(HWND list, bool comboBox);
std::wstring ItemText(HWND list, int index, bool comboBox);

// Pumps messages (with dialog keys for `window`) until done() answers true or WM_QUIT comes;
// a WM_QUIT is put back for the loop outside.
template <typename Done>
void RunModalLoop(HWND window, Done done) {
    MSG message;
    while (!done()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (IsWindow(window) && IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Centres a top-level window on the screen.
void CentreOnScreen(HWND window);

}  // namespace quil::tablemaker::win
