/*
 * Lets the user pick one of several help files that the add-ins report. InitDialog reads the rows
 * and builds the window only when there is a choice to make. ShowModal then runs the modal loop
 * until ChooseSelected or CloseDialog clears running_. SelectHelpFile ties these steps together
 * and returns the chosen file or an empty string.
 */
#include "help/frmSelectHelp.h"

#include "base/WindowPlumbing.h"
#include "project/clsAddIns.h"

namespace {
constexpr int kListId = 701;
constexpr int kWidth = 320, kHeight = 260;
}  // namespace

frmSelectHelp::~frmSelectHelp() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

int frmSelectHelp::InitDialog(HWND owner) {
    choice_.clear();
    // No rows means no help file and no window. A single row is chosen at once, without showing
    // anything.
    rows_ = ReadHelpTable(addIns_.DispatchAddInEvent(167));
    if (rows_.empty()) return 0;
    if (rows_.size() == 1) {
        choice_ = rows_[0].file;
        return 1;
    }
    RegisterDialogClass(L"QuillonSelectHelp", &frmSelectHelp::WindowProcedure);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    // If creation fails, InitDialog reports 0 rows.
    if (!CreateWindowExW(WS_EX_DLGMODALFRAME, L"QuillonSelectHelp", L"Select help file:",
                         WS_POPUP | WS_CAPTION | WS_SYSMENU, left, top, kWidth, kHeight, owner, nullptr,
                         GetModuleHandleW(nullptr), this))
        return 0;
    AddChild(hwnd_, 0, L"STATIC", L"&Select help context:", 0, 10, 10, 290, 18, 0);
    list_ = AddChild(hwnd_, WS_EX_CLIENTEDGE, L"LISTBOX", L"", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 10, 30, 290, 190,
                     kListId);
    for (const HelpTableRow& row : rows_)
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.caption.c_str()));
    // The first row starts selected, so Enter alone picks it.
    SelectRow(0);
    return static_cast<int>(rows_.size());
}

void frmSelectHelp::ShowModal() {
    if (!hwnd_) return;
    running_ = true;
    // The onShown hook runs with the window visible. If it chooses or closes, running_ is already
    // false and the modal loop is skipped.
    if (onShown) {
        ShowWindow(hwnd_, SW_SHOW);
        SetFocus(list_);
        onShown(*this);
    }
    if (running_) {
        SetFocus(list_);
        RunModal(hwnd_, running_);
    }
    // The owner is enabled again whether or not the loop ran.
    if (HWND owner = GetWindow(hwnd_, GW_OWNER)) EnableWindow(owner, TRUE);
    ShowWindow(hwnd_, SW_HIDE);
}

void frmSelectHelp::SelectRow(int row) { SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(row), 0); }

int frmSelectHelp::SelectedRow() const { return list_ ? static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0)) : -1; }

int frmSelectHelp::RowCount() const { return list_ ? static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0)) : 0; }

std::wstring frmSelectHelp::RowText(int row) const {
    if (!list_ || row < 0 || row >= RowCount()) return L"";
    // The buffer has room for the terminating NUL, and is then cut to the length LB_GETTEXT
    // copied.
    std::wstring text(static_cast<size_t>(SendMessageW(list_, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(
        SendMessageW(list_, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

void frmSelectHelp::ChooseSelected() {
    const int row = SelectedRow();
    // With no selection LB_GETCURSEL gives -1, so the dialog stays open.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    choice_ = rows_[static_cast<size_t>(row)].file;
    running_ = false;
    ShowWindow(hwnd_, SW_HIDE);
}

void frmSelectHelp::CloseDialog() {
    // Closing without a choice leaves Choice empty.
    choice_.clear();
    running_ = false;
    ShowWindow(hwnd_, SW_HIDE);
}

LRESULT frmSelectHelp::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        // Enter in the list arrives as IDOK (the dialog has no buttons), Escape as IDCANCEL.
        if (LOWORD(w) == IDOK || (LOWORD(w) == kListId && HIWORD(w) == LBN_DBLCLK)) ChooseSelected();
        else if (LOWORD(w) == IDCANCEL) CloseDialog();
        return 0;
    case WM_CLOSE:
        CloseDialog();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}

std::wstring SelectHelpFile(clsAddIns& addIns, HWND owner, const std::function<void(frmSelectHelp&)>& onShown) {
    frmSelectHelp dialog(addIns);
    dialog.onShown = onShown;
    // The dialog runs only with two or more rows. With one row, Choice already holds that file;
    // with none, it is empty.
    if (dialog.InitDialog(owner) > 1) dialog.ShowModal();
    return dialog.Choice();
}
