// A help viewer for tests: it records what would be shown and answers as the viewers would.
#pragma once

#include <windows.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "help/HelpPaths.h"
#include "help/HelpViewer.h"

struct ViewerCall {
    std::wstring viewer;  // "WinHelp" or "HtmlHelp"
    std::wstring file;
    UINT command;
    std::wstring text;
    ULONG_PTR number;
    bool operator==(const ViewerCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ViewerCall& call) {
    return out << std::string(call.viewer.begin(), call.viewer.end()) << " "
               << std::filesystem::path(call.file).string() << " " << call.command << " '"
               << std::filesystem::path(call.text).string() << "' " << call.number;
}

// WinHelp always starts; HTML help opens except for the files and commands a test makes fail.
class RecordingViewer final : public HelpViewer {
public:
    std::vector<ViewerCall> calls;
    std::vector<HWND> owners;
    std::set<std::wstring> unopenable;
    std::set<UINT> failingCommands;

    bool ShowWinHelp(HWND owner, const std::wstring& file, UINT command, const std::wstring& key, ULONG_PTR number) override {
        calls.push_back({L"WinHelp", file, command, key, number});
        owners.push_back(owner);
        return true;
    }
    HWND ShowHtmlHelp(const std::wstring& file, UINT command, const std::wstring& text, DWORD_PTR number) override {
        calls.push_back({L"HtmlHelp", file, command, text, number});
        if (unopenable.count(help::FileOfAddress(file)) || failingCommands.count(command)) return nullptr;
        return GetDesktopWindow();  // any window: the viewer opened
    }
};

