// The tip of the day: tips from "TIPOFDAY.TXT" in the program folder, one per line, and
// the tip window (frmTip) that shows them. The hidden tip window also owns the file dialogs.
#pragma once

#include <windows.h>

#include <random>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"

class TipList {
public:
    // Reads the non-empty lines of the file; false when it cannot be read.
    bool Load(const std::wstring& path);
    const std::vector<std::wstring>& Tips() const { return tips_; }
    // A random tip; with more than one, never the one shown now.
    int PickOther(int current, std::mt19937& random) const;

    static std::wstring MissingFileText();

private:
    std::vector<std::wstring> tips_;
};

class frmTip : public EnvironmentWindow<frmTip> {
public:
    bool Load(HINSTANCE instance, HWND owner);
    // Shows the tip window modally when "Show Tips at Startup" is set; otherwise it stays hidden.
    void ShowAtStartup();
    void ShowModal();
    static constexpr wchar_t kModuleName[] = L"frmTip";
    bool ShowAtStartupChecked() const;
    std::wstring CurrentTip() const { return text_; }
    void NextTip();
    void Destroy();

private:
    friend class QuilBoundWindow<frmTip>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void EndModal();

    HWND owner_ = nullptr;
    HWND tipText_ = nullptr;
    HWND checkBox_ = nullptr;
    TipList tips_;
    bool haveFile_ = false;
    int current_ = -1;
    std::wstring text_;
    std::mt19937 random_{std::random_device{}()};
    bool modal_ = false;
};
