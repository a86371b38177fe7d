// frmFindInFiles: "Find in files", the modal dialog behind File > Find in files. Search
// hides it and runs the search on a thread of its own while the environment keeps
// answering: the status bar names the file being read, found lines appear in the output
// window as they come, and Escape stops the search. The dialog closes when it ends.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/EnvironmentWindow.h"
#include "findinfiles/FileSearch.h"

namespace findinfiles {
class SearchJob;
}

// What the dialog asks of the environment.
struct FindInFilesHost {
    std::function<std::wstring()> projectFile = [] { return std::wstring(); };  // "" without a project
    std::function<void()> clearOutput = [] {};
    std::function<void()> showOutput = [] {};
    std::function<void(const std::wstring&)> output = [](const std::wstring&) {};
    std::function<void(const std::wstring&, int level)> setStatusText = [](const std::wstring&, int) {};
    std::function<void(HWND dialog)> showHelp = [](HWND) {};
};

class frmFindInFiles final : public EnvironmentWindow<frmFindInFiles> {
public:
    static constexpr wchar_t kModuleName[] = L"frmFindInFiles";
    static constexpr wchar_t kCaption[] = L"Find in files";
    static const std::vector<std::wstring>& ExtensionEntries();

    explicit frmFindInFiles(FindInFilesHost host);
    ~frmFindInFiles();
    frmFindInFiles(const frmFindInFiles&) = delete;
    frmFindInFiles& operator=(const frmFindInFiles&) = delete;

    // Creates, initialises and shows the dialog modally over owner; returns once it is
    // unloaded (after Cancel, or when a search has ended).
    void ShowModal(HWND owner);
    // While a search runs (the dialog is hidden then), the command must not start another.
    bool Busy() const { return hwnd_ != nullptr; }

    // For tests: runs once the dialog is shown, inside its modal loop.
    std::function<void(frmFindInFiles&)> onShown;

    // The boxes and buttons, as typing and clicks reach them.
    void SetFindText(const std::wstring& text);
    void SetWhere(const std::wstring& text);
    void SetExtension(const std::wstring& text);
    void SetOption(int index, bool on);  // 0 whole word, 1 match case, 2 look in subdirs
    void ClickSearch();
    void ClickCancel();
    void ClickSelect();
    void ClickHelp();
    std::wstring FindText() const;
    std::wstring Where() const;
    std::wstring Extension() const;
    bool Option(int index) const;
    bool SearchEnabled() const;
    HWND FindBox() const { return find_; }
    HWND WhereBox() const { return where_; }

private:
    friend class QuilBoundWindow<frmFindInFiles>;
    LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
    void CreateControls();
    void InitDialog();
    // Runs the search with messages going on until it ends, Escape stops it or the
    // environment closes.
    findinfiles::SearchEnd RunSearch(findinfiles::SearchRequest request);
    void Deliver(findinfiles::SearchJob& job, bool* ended, findinfiles::SearchEnd* end);

    FindInFilesHost host_;
    HWND find_ = nullptr, where_ = nullptr, select_ = nullptr, extension_ = nullptr;
    HWND options_[3] = {};
    HWND search_ = nullptr, cancel_ = nullptr, help_ = nullptr;
    bool running_ = false;
    bool searching_ = false;
};
