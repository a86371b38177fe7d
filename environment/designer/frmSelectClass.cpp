/*
 * Lists the classes given to the constructor in a sorted list box and returns the one chosen.
 * ShowModal builds the window and its controls and loops until PressOK or PressCancel clears
 * running_. It then re-enables the owner, destroys the window and returns chosen_. The onShown
 * hook runs with the window already visible and may press a button itself, in which case the modal
 * loop is skipped.
 */
#include "designer/frmSelectClass.h"

#include <algorithm>

#include "base/Prompter.h"
#include "base/WindowPlumbing.h"

namespace {
constexpr int kListId = 601;
constexpr int kWidth = 300, kHeight = 320;
}  // namespace

frmSelectClass::~frmSelectClass() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

std::wstring frmSelectClass::ShowModal(HWND owner) {
    RegisterDialogClass(L"QuillonSelectClass", &frmSelectClass::WindowProcedure);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, top = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    if (!CreateWindowExW(WS_EX_DLGMODALFRAME, L"QuillonSelectClass", L"Select class", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                         left, top, kWidth, kHeight, owner, nullptr, GetModuleHandleW(nullptr), this))
        return L"";
    AddChild(hwnd_, 0, L"STATIC", L"&Select class for the form:", 0, 10, 10, 270, 18, 0);
    // LBS_SORT orders the rows alphabetically, so a row given to SelectRow counts in sorted order,
    // not in the order of classes_.
    list_ = AddChild(hwnd_, WS_EX_CLIENTEDGE, L"LISTBOX", L"", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 10, 30, 270,
                     200, kListId);
    for (const std::wstring& name : classes_) SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    AddChild(hwnd_, 0, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 100, 245, 80, 26, IDOK);
    AddChild(hwnd_, 0, L"BUTTON", L"Cancel", WS_TABSTOP, 190, 245, 80, 26, IDCANCEL);
    // Cleared so that any ending other than OK returns an empty name.
    chosen_.clear();
    running_ = true;
    if (onShown) {
        ShowWindow(hwnd_, SW_SHOW);
        onShown(*this);
    }
    if (running_) RunModal(hwnd_, running_);
    if (owner) EnableWindow(owner, TRUE);
    DestroyWindow(hwnd_);
    return chosen_;
}

void frmSelectClass::SelectRow(int row) { SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(row), 0); }

void frmSelectClass::PressOK() {
    const LRESULT row = SendMessageW(list_, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL returns LB_ERR (negative) when no row is selected. OK then only beeps and the
    // dialog stays open.
    if (row < 0) {
        CurrentPrompter().Beep();  // nothing chosen yet
        return;
    }
    // The buffer holds the text's length plus one for the terminator. resize then trims it to the
    // count LB_GETTEXT reports.
    std::wstring text(static_cast<size_t>(SendMessageW(list_, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessageW(list_, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()))));
    chosen_ = text;
    running_ = false;
}

void frmSelectClass::PressCancel() {
    chosen_.clear();
    running_ = false;
}

LRESULT frmSelectClass::OnMessage(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(w) == IDOK) PressOK();
        else if (LOWORD(w) == IDCANCEL) PressCancel();
        else if (LOWORD(w) == kListId && HIWORD(w) == LBN_DBLCLK) PressOK();
        return 0;
    case WM_CLOSE:
        PressCancel();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
