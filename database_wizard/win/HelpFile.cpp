#include "HelpFile.h"

#include <shellapi.h>

namespace quil::tablemaker::win {

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
constexpr UINT kDisplayTopic = 0;  // HH_DISPLAY_TOPIC

// HTML Help is loaded when first asked for and stays for the life of the process, as its
// windows do.
HtmlHelpFunction HtmlHelp() {
    static const HtmlHelpFunction function = [] {
        HMODULE library = LoadLibraryW(L"hhctrl.ocx");
        return library ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")))
                       : nullptr;
    }();
    return function;
}

}  // namespace

bool OpenHelpFile(HWND owner, const std::wstring& file) {
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    if (const HtmlHelpFunction show = HtmlHelp(); show && show(owner, file.c_str(), kDisplayTopic, 0)) return true;
    return reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

}  // namespace quil::tablemaker::win
