/*
 * Runs a modal "Goto line" dialog with its own message loop. ShowModal builds the window and its
 * controls, disables the owner, and loops until running_ is cleared by OK with an accepted entry,
 * by Cancel or by closing the window. After it returns, result_ and line_ hold the outcome.
 * SetEntry, PressOK and PressCancel drive the dialog through the same messages, and the onShown
 * callback runs once the dialog is up.
 */
#include "editor/frmGoto.h"
#include "base/WindowPlumbing.h"

#include <climits>
#include <cwctype>

#include "base/NumberText.h"

namespace {
constexpr int kOK = IDOK, kCancel = IDCANCEL;
}

// Only spaces are trimmed. After an optional sign, only digits and at most one '.' are allowed,
// with at least one digit. " 42 " gives 42 and "-3" gives -3, while "1.2.3", "+" and "4a" are
// rejected and leave line_ and result_ unchanged.
bool frmGoto::Accept(const std::wstring& entry) {
    size_t first = 0, last = entry.size();
    while (first < last && entry[first] == L' ') ++first;
    while (last > first && entry[last - 1] == L' ') --last;
    const std::wstring text = entry.substr(first, last - first);
    if (text.empty()) return false;
    size_t i = (text[0] == L'-' || text[0] == L'+') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (std::iswdigit(text[i])) digits = true;
        else if (text[i] == L'.' && !point) point = true;
        else return false;
    }
    if (!digits) return false;
    line_ = static_cast<int>(WholeNumberIn(text, INT_MIN, INT_MAX, 0));
    result_ = true;
    return true;
}

void frmGoto::SetEntry(const std::wstring& text) { SetWindowTextW(entry_, text.c_str()); }

void frmGoto::PressOK() { SendMessageW(hwnd_, WM_COMMAND, kOK, 0); }

void frmGoto::PressCancel() { SendMessageW(hwnd_, WM_COMMAND, kCancel, 0); }

// hwnd_ is checked after CreateWindowExW without using its return value, so it must be set during
// creation from the this pointer passed in. The owner stays disabled for the whole loop and is
// re-enabled before the dialog is destroyed.
bool frmGoto::ShowModal(HWND owner) {
    RegisterDialogClass(L"QuillonGoto", &frmGoto::WindowProcedure);
    result_ = false;
    CreateWindowExW(WS_EX_DLGMODALFRAME, L"QuillonGoto", L"Goto line", WS_POPUP | WS_CAPTION | WS_SYSMENU, 200,
                              200, 260, 130, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return false;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    HWND label = CreateWindowExW(0, L"STATIC", L"Line number:", WS_CHILD | WS_VISIBLE, 10, 14, 80, 18, hwnd_, nullptr,
                                 nullptr, nullptr);
    entry_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 95, 10, 140, 22, hwnd_,
                             nullptr, nullptr, nullptr);
    HWND ok = CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 60, 50, 80, 26,
                              hwnd_, reinterpret_cast<HMENU>(kOK), nullptr, nullptr);
    HWND cancel = CreateWindowExW(0, L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 150, 50, 80, 26, hwnd_,
                                  reinterpret_cast<HMENU>(kCancel), nullptr, nullptr);
    for (HWND control : {label, entry_, ok, cancel}) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (owner) EnableWindow(owner, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetFocus(entry_);
    running_ = true;
    if (onShown) onShown(*this);
    MSG message;
    // IsDialogMessageW handles Tab and Enter for the controls; a GetMessageW result of 0 or less
    // also ends the loop.
    while (running_ && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(hwnd_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (owner) EnableWindow(owner, TRUE);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    return result_;
}

LRESULT frmGoto::OnMessage(UINT message, WPARAM w, LPARAM l) {
    if (message == WM_COMMAND) {
        if (LOWORD(w) == kOK) {
            // The entry is read into 64 characters. A rejected entry keeps the dialog open and
            // puts the focus back in the field.
            wchar_t text[64] = {};
            GetWindowTextW(entry_, text, 64);
            if (Accept(text)) running_ = false;
            else SetFocus(entry_);
            return 0;
        }
        if (LOWORD(w) == kCancel) {
            result_ = false;
            running_ = false;
            return 0;
        }
    }
    // Closing the window counts the same as Cancel.
    if (message == WM_CLOSE) {
        result_ = false;
        running_ = false;
        return 0;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}
