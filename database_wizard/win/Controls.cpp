/*
 * Makes and drives the Win32 controls of the wizard's windows. MakeControl creates each child in
 * the shared WizardFont. MakePanel registers a panel class on first use and creates a hidden child
 * that forwards control notifications to its parent. The other helpers wrap list-view, list-box
 * and combo-box messages so callers deal in rows, indexes and wide strings. The font and the panel
 * class are each made once per process through function-local statics.
 */
#include "Controls.h"

namespace quil::tablemaker::win {

namespace {

constexpr wchar_t kPanelClass[] = L"TablemakerPanel";

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Without forwarding, clicks, list notifications and colour requests from controls on a
        // panel would stop at the panel and never reach the window that handles them.
        return SendMessageW(GetParent(window), message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterPanelClass() {
    // The lambda runs once per process; a failed registration is not retried, so later panel
    // creation fails.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &PanelProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour index plus one names that colour as the class background instead of a
        // real brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kPanelClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

}  // namespace

HFONT WizardFont() {
    static const HFONT font = [] {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            return CreateFontIndirectW(&metrics.lfMessageFont);  // kept for the process's life
        // If the metrics cannot be read, the stock GUI font is used instead.
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }();
    return font;
}

HWND MakeControl(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style, int x, int y,
                 int width, int height, int id) {
    // Edit boxes, list boxes and list views get a sunken client edge; every other class gets none.
    const DWORD extended = wcscmp(windowClass, WC_EDITW) == 0 || wcscmp(windowClass, WC_LISTBOXW) == 0 ||
                                   wcscmp(windowClass, WC_LISTVIEWW) == 0
                               ? WS_EX_CLIENTEDGE
                               : 0;
    HWND control = CreateWindowExW(extended, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                                   height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleW(nullptr), nullptr);
    if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(WizardFont()), FALSE);
    return control;
}

HWND MakePanel(HWND parent, int x, int y, int width, int height) {
    RegisterPanelClass();
    // Created without WS_VISIBLE, so the panel stays hidden until shown; WS_EX_CONTROLPARENT lets
    // dialog keys tab into its controls.
    return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"", WS_CHILD, x, y, width, height, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

bool IsChecked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void SetChecked(HWND button, bool checked) { SendMessageW(button, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0); }

HWND MakeListView(HWND parent, int x, int y, int width, int height, int id, bool checkBoxes,
                  const std::vector<std::pair<std::wstring, int>>& columns) {
    HWND list = MakeControl(parent, WC_LISTVIEWW, L"",
                            WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, x, y, width,
                            height, id);
    DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    if (checkBoxes) extended |= LVS_EX_CHECKBOXES;
    ListView_SetExtendedListViewStyle(list, extended);
    for (size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = const_cast<wchar_t*>(columns[i].first.c_str());
        column.cx = columns[i].second;
        ListView_InsertColumn(list, static_cast<int>(i), &column);
    }
    return list;
}

void SetListRow(HWND list, int row, const std::vector<std::wstring>& cells) {
    for (size_t column = 0; column < cells.size(); ++column)
        ListView_SetItemText(list, row, static_cast<int>(column), const_cast<wchar_t*>(cells[column].c_str()));
}

void SetListRows(HWND list, const std::vector<std::vector<std::wstring>>& rows) {
    ListView_DeleteAllItems(list);
    for (size_t row = 0; row < rows.size(); ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        // The first cell becomes the item text, and SetListRow then writes every cell by column
        // index, the first included; an empty row gets a blank item.
        item.pszText = const_cast<wchar_t*>(rows[row].empty() ? L"" : rows[row][0].c_str());
        ListView_InsertItem(list, &item);
        SetListRow(list, static_cast<int>(row), rows[row]);
    }
}

int SelectedRow(HWND list) { return ListView_GetNextItem(list, -1, LVNI_SELECTED); }

void SelectRow(HWND list, int row) {
    // Index -1 clears selection and focus from every row first, so a negative row leaves nothing
    // selected.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row < 0) return;
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, row, FALSE);
}

int RowCount(HWND list) { return ListView_GetItemCount(list); }

std::wstring CellText(HWND list, int row, int column) {
    // Text longer than 511 characters is cut short to fit the buffer.
    wchar_t text[512] = {};
    ListView_GetItemText(list, row, column, text, static_cast<int>(std::size(text)));
    return text;
}

void SetItems(HWND list, const std::vector<std::wstring>& items, bool comboBox) {
    SendMessageW(list, comboBox ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items)
        SendMessageW(list, comboBox ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

int SelectedItem(HWND list, bool comboBox) {
    return static_cast<int>(SendMessageW(list, comboBox ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

std::wstring ItemText(HWND list, int index, bool comboBox) {
    const LRESULT length = SendMessageW(list, comboBox ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, index, 0);
    // A bad index answers CB_ERR or LB_ERR (both -1) and gives an empty string.
    if (length < 0) return L"";
    // One extra character holds the terminator the control writes; it is trimmed off afterwards.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, comboBox ? CB_GETLBTEXT : LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void CentreOnScreen(HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    const int width = place.right - place.left, height = place.bottom - place.top;
    // Uses the primary screen's size; for example, a 400-pixel-wide window on a 1920-pixel-wide
    // screen goes to x = 760.
    SetWindowPos(window, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace quil::tablemaker::win
