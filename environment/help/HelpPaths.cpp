/*
 * Pure string rules for help files: spotting WinHelp files by their extension, building and taking
 * apart compiled-help addresses, and resolving a configured help location against the program
 * folder.
 */
#include "help/HelpPaths.h"

#include <cwctype>

namespace help {
namespace {

bool StartsWithNoCase(const std::wstring& text, const std::wstring& start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (std::towlower(text[i]) != std::towlower(start[i])) return false;
    return true;
}

bool IsAbsolute(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':') return true;  // "C:\..." (and "C:x", which is no better relative)
    return !path.empty() && (path[0] == L'\\' || path[0] == L'/');
}

}  // namespace

// Only the last four characters are compared, ignoring case: "x.HLP" is a WinHelp file, while
// "x.hlpz" and names shorter than four characters are not.
bool IsWinHelpFile(const std::wstring& file) {
    if (file.size() < 4) return false;
    const std::wstring tail = file.substr(file.size() - 4);
    return StartsWithNoCase(tail, L".hlp");
}

std::wstring TopicAddress(const std::wstring& file, const std::wstring& topic) {
    std::wstring address = L"mk:@MSITStore:" + file;
    if (!topic.empty()) address += L"::/" + topic;
    return address;
}

// Strips one known scheme, then cuts everything from ">" and then from "::". For example,
// "ms-its:C:\a.chm::/t.htm" gives "C:\a.chm"; the drive's single colon stays.
std::wstring FileOfAddress(const std::wstring& address) {
    std::wstring file = address;
    for (const wchar_t* scheme : {L"mk:@MSITStore:", L"ms-its:", L"its:"})
        if (StartsWithNoCase(file, scheme)) {
            file.erase(0, std::wstring(scheme).size());
            break;
        }
    if (const size_t window = file.find(L'>'); window != std::wstring::npos) file.erase(window);
    if (const size_t topic = file.find(L"::"); topic != std::wstring::npos) file.erase(topic);
    return file;
}

std::wstring ResolveLocation(const std::wstring& location, const std::wstring& programFolder) {
    if (location.empty() || IsAbsolute(location)) return location;
    std::wstring folder = programFolder;
    // A separator is added only when it is missing: "C:\P" and "Help\x.chm" give
    // "C:\P\Help\x.chm".
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder + location;
}

}  // namespace help
