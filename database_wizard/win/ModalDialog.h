// A small modal window of the wizard (field properties, combo definition): made in code,
// run with its owner disabled until OK takes the values or Cancel leaves them.
#pragma once

#include <windows.h>

#include <string>

namespace quil::tablemaker::win {

class ModalDialog {
public:
    virtual ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    HWND Handle() const { return window_; }
    // Shows the window and waits until it is closed; true when OK took the values.
    bool RunModal();
    // The Cancel button (and the window's close box).
    void Cancel() { CloseWith(false); }
    bool Accepted() const { return accepted_; }

protected:
    explicit ModalDialog(HWND owner) : owner_(owner) {}
    // A hidden popup of that client size, centred over the owner (or the screen).
    bool CreatePopup(const std::wstring& title, int clientWidth, int clientHeight);
    void CloseWith(bool accepted);
    // The buttons and lists of the window; IDOK and IDCANCEL come here too.
    virtual void OnCommand(int id, int code) = 0;

    HWND owner_;
    HWND window_ = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool closed_ = false;
    bool accepted_ = false;
};

}  // namespace quil::tablemaker::win
