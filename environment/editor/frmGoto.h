// frmGoto: "Goto line" asks for a line number. OK with a numeric entry closes it with the
// number; anything else keeps it open with the entry focused.
#pragma once

#include <windows.h>

#include <string>

#include "base/EnvironmentWindow.h"

class frmGoto : public EnvironmentWindow<frmGoto> {
public:
    // Shows the dialog modally over owner; true with a line when OK was accepted.
    bool ShowModal(HWND owner);
    int Line() const { return line_; }
    // What the OK button does (also used by tests): true when the dialog may close.
    bool Accept(const std::wstring& entry);

    // For tests: the window while it is open, and a hook run once it is shown.
    static constexpr wchar_t kModuleName[] = L"frmGoto";
    void (*onShown)(frmGoto&) = nullptr;
    void SetEntry(const std::wstring& text);
    void PressOK();
    void PressCancel();

private:
    friend class QuilBoundWindow<frmGoto>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    HWND entry_ = nullptr;
    bool result_ = false;
    bool running_ = false;
    int line_ = 0;
};
