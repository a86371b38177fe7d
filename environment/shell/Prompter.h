// The one seam through which every message box and common dialog of the environment goes.
// The real prompter shows them; tests install a scripted one that records the texts and
// gives prepared answers.
#pragma once

#include <windows.h>

#include <string>

class Prompter {
public:
    virtual ~Prompter() = default;
    // Returns the button pressed (IDOK, IDYES, IDABORT, ...).
    virtual int Message(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) = 0;
    virtual void Beep() = 0;
};

class SystemPrompter final : public Prompter {
public:
    int Message(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) override {
        return MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
    }
    void Beep() override { MessageBeep(MB_OK); }
};

// The prompter in use; the system one unless another was set.
Prompter& CurrentPrompter();
// Sets the prompter (null restores the system one); returns the previous one.
Prompter* SetPrompter(Prompter* prompter);

inline constexpr wchar_t kProgramTitle[] = L"Quillon";
