// What the benchmarks that start Quillon as a program of its own share: which Quillon to
// start, and finding a shown window of the started process.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace bench {

inline std::filesystem::path BesideThisProgram(const wchar_t* relative) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return std::filesystem::path(self).parent_path() / relative;
}

// The one named on the command line, else Quillon as installed (the layout, built with the
// benchmark, holds the programs stripped, as users run them), else the one in the build folders.
inline std::filesystem::path QuillonToStart(const wchar_t* named) {
    if (named) return std::filesystem::weakly_canonical(named);
    const std::filesystem::path installed = BesideThisProgram(L"..\\..\\install\\Quillon\\Bin\\Quillon.exe");
    return std::filesystem::weakly_canonical(std::filesystem::exists(installed) ? installed
                                                                               : BesideThisProgram(L"..\\Quillon.exe"));
}

struct ShownWindow {
    DWORD process;
    const wchar_t* className;  // null: any visible top-level window
    HWND found = nullptr;
};

inline BOOL CALLBACK TakeShownWindow(HWND window, LPARAM l) {
    auto* wanted = reinterpret_cast<ShownWindow*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != wanted->process || !IsWindowVisible(window)) return TRUE;
    if (wanted->className) {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) != wanted->className) return TRUE;
    }
    wanted->found = window;
    return FALSE;
}

// A visible top-level window of the process (of the class, when one is named), or null.
inline HWND FindShownWindow(DWORD process, const wchar_t* className) {
    ShownWindow wanted{process, className};
    EnumWindows(&TakeShownWindow, reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

}  // namespace bench
