// The one seam through which every message box and common dialog of the environment goes.
// The real prompter shows them; tests install a scripted one that records the texts and
// gives prepared answers.
#pragma once

#include <windows.h>

#include <string>

// One file dialog as the environment asks for it.
struct FileDialogRequest {
    enum class Kind { Open, OpenMultiple, Save };
    Kind kind = Kind::Open;
    HWND owner = nullptr;
    std::wstring filter;  // Windows form: pairs separated by NULs, ended by two
    std::wstring title;
    std::wstring folder;
    std::wstring proposed;
    DWORD flags = 0;      // OFN_ flags
    size_t bufferSize = 256;
    DWORD filterIndex = 1;  // the filter pair shown first, from 1
};

// What a file dialog's buffer holds, as the prompter returns it: a path without any NUL,
// or for several files the folder and the names separated by NULs (no NUL at the end).
std::wstring SelectionFromBuffer(const wchar_t* buffer, size_t size);

class Prompter {
public:
    virtual ~Prompter() = default;
    // The raw result: a path, a multiple selection ("folder\0name\0name\0"), or empty.
    virtual std::wstring FileDialog(const FileDialogRequest& request) = 0;
    virtual bool FontDialog(HWND owner, LOGFONTW& font) = 0;
    virtual bool ColorDialog(HWND owner, COLORREF& color) = 0;
    // A folder, the dialog opening at start with title above its tree; empty when cancelled.
    virtual std::wstring FolderDialog(HWND owner, const std::wstring& start, const std::wstring& title) = 0;
    // Returns the button pressed (IDOK, IDYES, IDABORT, ...).
    virtual int Message(HWND owner, const std::wstring& text, const std::wstring& caption, UINT flags) = 0;
    virtual void Beep() = 0;
};

class SystemPrompter final : public Prompter {
public:
    std::wstring FileDialog(const FileDialogRequest& request) override;
    bool FontDialog(HWND owner, LOGFONTW& font) override;
    bool ColorDialog(HWND owner, COLORREF& color) override;
    std::wstring FolderDialog(HWND owner, const std::wstring& start, const std::wstring& title) override;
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
