// Shared by the environment tests: a scripted prompter and a settings root of their own.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/Prompter.h"
#include "base/Settings.h"

// The bytes of a file (empty when it cannot be read).
std::string ReadBytes(const std::wstring& path);
// A path in the temporary folder.
std::wstring TempPath(const std::wstring& name);

// Records every message and answers from a script (IDOK when the script is empty).
class ScriptedPrompter final : public Prompter {
public:
    struct Shown {
        std::wstring text, caption;
        UINT flags;
    };
    std::vector<Shown> shown;
    std::deque<int> answers;
    int beeps = 0;
    std::vector<FileDialogRequest> fileDialogs;
    std::deque<std::wstring> fileAnswers;
    // Runs before a message is answered (a test can throw from it, as a failure inside
    // the operation that asks would).
    std::function<void(const std::wstring& text)> onMessage;

    std::wstring FileDialog(const FileDialogRequest& request) override {
        fileDialogs.push_back(request);
        if (fileAnswers.empty()) return L"";
        std::wstring answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
    // The fonts chosen, one per dialog (cancelled when there are none left).
    std::deque<LOGFONTW> fontAnswers;
    bool FontDialog(HWND, LOGFONTW& font) override {
        if (fontAnswers.empty()) return false;
        font = fontAnswers.front();
        fontAnswers.pop_front();
        return true;
    }
    bool ColorDialog(HWND, COLORREF& color) override {
        color = RGB(1, 2, 3);
        return true;
    }
    std::vector<std::wstring> folderTitles;
    std::wstring FolderDialog(HWND, const std::wstring& start, const std::wstring& title) override {
        folderTitles.push_back(title);
        return start + L"\\chosen";
    }

    int Message(HWND, const std::wstring& text, const std::wstring& caption, UINT flags) override {
        shown.push_back({text, caption, flags});
        if (onMessage) onMessage(text);
        if (answers.empty()) return IDOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Beep() override { ++beeps; }
};

// Installs a scripted prompter and a private settings root for one test.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = SetPrompter(&prompter);
        SettingsStore::Instance().SetRoot(L"Software\\QuillonTests");
        SettingsStore::Instance().DeleteRoot();
    }
    void TearDown() override {
        SettingsStore::Instance().DeleteRoot();
        SettingsStore::Instance().SetRoot(L"Software\\Quillon");
        SetPrompter(previous_);
    }
    ScriptedPrompter prompter;

private:
    Prompter* previous_ = nullptr;
};
