// The start page: a borderless window shaped by two rounded rectangles, with four choices
// drawn on its "START" picture: 0 the latest project, 1 open a project, 2 new project or
// file, 3 just start. The result is the chosen index, or -1 when closed from its system menu.
#pragma once

#include <windows.h>

#include <array>

#include "base/EnvironmentWindow.h"

class frmStartPage : public EnvironmentWindow<frmStartPage> {
public:
    bool Create(HINSTANCE instance, HWND owner);
    void EnableChoice(int index, bool enabled) { enabled_[static_cast<size_t>(index)] = enabled; }
    bool IsChoiceEnabled(int index) const { return enabled_[static_cast<size_t>(index)]; }
    // Runs until a choice is made or the page is closed; returns the result.
    int ShowModal();
    int Result() const { return result_; }
    static constexpr wchar_t kModuleName[] = L"frmStartPage";
    void Destroy();

    // What a click or the system menu does (also used by tests).
    void Choose(int index);
    void CloseFromSystemMenu();
    static RECT ChoiceRect(int index);

private:
    friend class QuilBoundWindow<frmStartPage>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void Paint(HDC dc);

    HWND owner_ = nullptr;
    HBITMAP picture_ = nullptr;
    std::array<bool, 4> enabled_{true, true, true, true};
    int hover_ = -1;
    int result_ = -1;
    bool running_ = false;
};
