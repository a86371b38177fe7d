/*
 * Lets the user tick components from catalogue_ in a list view with check boxes. Create builds the
 * window and controls, InitDialog fills the list and selects the first row, and ShowModal loops
 * until OK or Cancel clears running_, then returns result. Selecting a row shows the entry's
 * server path and puts its ProgID in the tooltip. "Selected items only" either filters the list to
 * ticked rows or refills it and ticks them again. OK copies each ticked row into chosen_, which
 * SelectedItems reads back.
 */
#include "designer/frmSelectOCX.h"
#include "base/WindowPlumbing.h"

#include <commctrl.h>

namespace {
constexpr int kOK = IDOK, kCancel = IDCANCEL, kHelp = 101, kSelectedOnly = 102, kList = 103;
}

frmSelectOCX::~frmSelectOCX() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool frmSelectOCX::Create(HWND owner) {
    RegisterDialogClass(L"QuillonSelectOCX", &frmSelectOCX::WindowProcedure);
    CreateWindowExW(WS_EX_DLGMODALFRAME, L"QuillonSelectOCX", L"ActiveX Components",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU, 120, 80, 460, 380, owner, nullptr,
                              GetModuleHandleW(nullptr), this);
    if (!hwnd_) return false;
    auto child = [&](DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy, int id) {
        return AddChild(hwnd_, exStyle, cls, text, style, x, y, cx, cy, id);
    };
    child(0, L"STATIC", L"Select &control", 0, 10, 8, 200, 16, 0);
    list_ = child(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                  LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SORTASCENDING | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, 10,
                  26, 330, 270, kList);
    // Every row gets a check box. The ticks, not the row selection, decide what OK returns.
    ListView_SetExtendedListViewStyle(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 300;
    ListView_InsertColumn(list_, 0, &column);
    selectedOnly_ = child(0, L"BUTTON", L"&Selected items only", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 300, 200, 18, kSelectedOnly);
    child(0, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 352, 26, 90, 26, kOK);
    child(0, L"BUTTON", L"Cancel", WS_TABSTOP, 352, 58, 90, 26, kCancel);
    child(0, L"BUTTON", L"&Help", WS_TABSTOP, 352, 90, 90, 26, kHelp);
    path_ = child(WS_EX_CLIENTEDGE, L"EDIT", L"", ES_READONLY | ES_AUTOHSCROLL, 10, 322, 432, 22, 0);
    // TTF_IDISHWND makes uId the path box's handle, so the tip covers the whole box. TTF_SUBCLASS
    // lets the tooltip see the mouse there itself. The text starts empty, and ClickRow replaces
    // it.
    tip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, hwnd_, nullptr, nullptr, nullptr);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(path_);
    tool.lpszText = const_cast<LPWSTR>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

// Each row's lParam keeps its catalogue entry number. Because LVS_SORTASCENDING reorders the rows,
// EntryOf reads that number to map a row back to its entry.
void frmSelectOCX::Fill(const std::vector<int>& entries) {
    ListView_DeleteAllItems(list_);
    for (int entry : entries) {
        std::wstring name = catalogue_.Name(entry);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = ListView_GetItemCount(list_);
        item.pszText = name.data();
        item.lParam = entry;
        ListView_InsertItem(list_, &item);
    }
}

void frmSelectOCX::InitDialog() {
    result = false;
    chosen_.clear();
    m_nSelectedItems = 0;
    std::vector<int> all;
    // Catalogue entries are numbered from 1 to count().
    for (int i = 1; i <= catalogue_.count(); ++i) all.push_back(i);
    Fill(all);
    if (RowCount() > 0) ClickRow(0);  // opening selects the first row
}

int frmSelectOCX::RowCount() const { return ListView_GetItemCount(list_); }

int frmSelectOCX::EntryOf(int row) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ListView_GetItem(list_, &item);
    return static_cast<int>(item.lParam);
}

std::wstring frmSelectOCX::RowText(int row) const {
    wchar_t text[512] = {};
    // Names longer than 511 characters are cut off at the buffer.
    ListView_GetItemText(list_, row, 0, text, 512);
    return text;
}

bool frmSelectOCX::IsTicked(int row) const { return ListView_GetCheckState(list_, row) != 0; }

void frmSelectOCX::Tick(int row, bool ticked) { ListView_SetCheckState(list_, row, ticked); }

// Ticks every listed row with that ProgID; a ProgID not in the list ticks nothing.
void frmSelectOCX::MarkOCX(const std::wstring& progId) {
    for (int row = 0; row < RowCount(); ++row)
        if (catalogue_.ProgID(EntryOf(row)) == progId) Tick(row, true);
}

void frmSelectOCX::ClickRow(int row) {
    ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    const int entry = EntryOf(row);
    const std::wstring path = catalogue_.ServerPath(entry);
    SetWindowTextW(path_, path.empty() ? L"??? not correctly registered ???" : path.c_str());
    toolTip_ = L"PROGID: " + catalogue_.ProgID(entry);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(path_);
    // The tip reads "PROGID: " followed by the entry's ProgID.
    tool.lpszText = toolTip_.data();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::wstring frmSelectOCX::PathText() const {
    wchar_t text[1024] = {};
    GetWindowTextW(path_, text, 1024);
    return text;
}

void frmSelectOCX::Present(bool selectedOnly) {
    SendMessageW(selectedOnly_, BM_SETCHECK, selectedOnly ? BST_CHECKED : BST_UNCHECKED, 0);
    if (selectedOnly) {
        // Deleting from the last row upward keeps the indexes of rows not yet visited valid.
        for (int row = RowCount() - 1; row >= 0; --row)
            if (!IsTicked(row)) ListView_DeleteItem(list_, row);
        return;
    }
    // Fill deletes every row together with its tick. The ticks are therefore recorded as ProgIDs
    // first and put back with MarkOCX, which ticks every row sharing a recorded ProgID.
    std::vector<std::wstring> ticked;
    for (int row = 0; row < RowCount(); ++row)
        if (IsTicked(row)) ticked.push_back(catalogue_.ProgID(EntryOf(row)));
    std::vector<int> all;
    for (int i = 1; i <= catalogue_.count(); ++i) all.push_back(i);
    Fill(all);
    for (const std::wstring& progId : ticked) MarkOCX(progId);
}

void frmSelectOCX::PressOK() {
    chosen_.clear();
    for (int row = 0; row < RowCount(); ++row) {
        if (!IsTicked(row)) continue;
        const int entry = EntryOf(row);
        // Columns in order: name, ProgID, an always empty third column, and bitmap. Rows follow
        // the list's sorted order at the moment OK is pressed.
        chosen_.push_back({catalogue_.Name(entry), catalogue_.ProgID(entry), L"", catalogue_.Bitmap(entry)});
    }
    m_nSelectedItems = static_cast<int>(chosen_.size());
    result = true;
    ShowWindow(hwnd_, SW_HIDE);
    running_ = false;
}

void frmSelectOCX::PressCancel() {
    result = false;
    ShowWindow(hwnd_, SW_HIDE);
    running_ = false;
}

std::wstring frmSelectOCX::SelectedItems(int column, int row) const {
    // Column runs 0 to 3 and row counts from 1: SelectedItems(1, 2) returns the ProgID of the
    // second ticked row. Anything outside those ranges gives an empty string.
    if (column < 0 || column > 3 || row < 1 || row > static_cast<int>(chosen_.size())) return L"";
    return chosen_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
}

// Neither creates nor fills the window, so Create and InitDialog must come first. On return the
// window is only hidden, so it can be shown again.
bool frmSelectOCX::ShowModal() {
    running_ = true;
    RunModal(hwnd_, running_);
    return result;
}

LRESULT frmSelectOCX::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case kOK: PressOK(); return 0;
        case kCancel: PressCancel(); return 0;
        // Opens help context 0 of quillon.hlp through WinHelp.
        case kHelp: WinHelpW(hwnd_, L"quillon.hlp", HELP_CONTEXT, 0); return 0;
        case kSelectedOnly: Present(SendMessageW(selectedOnly_, BM_GETCHECK, 0, 0) == BST_CHECKED); return 0;
        default: break;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(l);
        if (header && header->hwndFrom == list_ && header->code == LVN_ITEMCHANGED) {
            auto* change = reinterpret_cast<NMLISTVIEW*>(l);
            // Reacts only when a row newly gains the selection. ClickRow's own SetItemState sends
            // this notification and calls ClickRow once more, but that second call finds the row
            // already selected, so the notification it sends triggers nothing further.
            if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED)) ClickRow(change->iItem);
        }
        return 0;
    }
    case WM_CLOSE:
        PressCancel();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
