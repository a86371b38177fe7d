// What the wizard's tests share: every message box seen (text and title), a small SQLite
// database made for each test, the template database and program as built, and messages
// pumped until the display is idle.
#pragma once

#include <windows.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Text.h"
#include "quil/QuilPrompt.h"

namespace quil::tablemaker::testing {

struct Seen {
    std::string text, title;
};

inline std::vector<Seen>& Messages() {
    static std::vector<Seen> seen;
    return seen;
}

inline int RecordMessage(HWND, const char* text, const char* title, UINT) {
    Messages().push_back({text ? text : "", title ? title : ""});
    return IDOK;
}

inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The folder the test program lies in; the program and its template database are two
// folders up, where the build puts them.
inline std::filesystem::path BuiltFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path().parent_path().parent_path();
}

// Customers (a field per kind the form step shows), Cities (what a combo box is filled
// from), a view, and a view over a table that is gone (it can not be opened).
void WriteShopDatabase(const std::filesystem::path& path);

}  // namespace quil::tablemaker::testing
