/*
 * Splits the start-up command line into arguments and decides what each one opens. It also holds
 * the path, case, trimming and version text helpers that start-up uses on those arguments.
 * GetCommandLine produces the list, DecideArgument classifies each entry, and the remaining
 * functions are pure text transforms with no shared state.
 */
#include "base/CommandLine.h"

#include <cwctype>

std::vector<std::wstring> GetCommandLine(const std::wstring& raw, int maximum) {
    // Starts with one empty element so the real arguments are numbered from 1; a blank or
    // all-space command line returns just this element.
    std::vector<std::wstring> arguments(1);
    bool inArgument = false, quoted = false;
    for (wchar_t c : raw) {
        if (!quoted && (c == L' ' || c == L'\t')) {
            inArgument = false;
            continue;
        }
        if (!inArgument) {
            // The first character of an argument past the limit ends the scan and drops the rest
            // of the line: with maximum 2, a b c gives {"", "a", "b"}.
            if (static_cast<int>(arguments.size()) - 1 >= maximum) break;
            arguments.emplace_back();
            inArgument = true;
        }
        // A quote only toggles quoting and is not kept, so a"b c"d is the single argument ab cd.
        if (c == L'"') quoted = !quoted;
        else arguments.back() += c;
    }
    return arguments;
}

ArgumentAction DecideArgument(const std::wstring& argument, const std::function<bool(const std::wstring&)>& fileExists) {
    const std::wstring lower = ToLower(argument);
    if (lower.empty()) return ArgumentAction::Nothing;
    if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, L".qcp") == 0) return ArgumentAction::OpenProject;
    if (fileExists && fileExists(lower)) return ArgumentAction::OpenDocument;
    return ArgumentAction::Nothing;
}

std::wstring ExtractPath(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring ExtractFilename(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring VersionText(int major, int minor, int revision) {
    wchar_t text[48];
    swprintf(text, 48, L"%d.%02d.%04d", major, minor, revision);
    return text;
}

std::wstring ToLower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

bool EqualsNoCase(const std::wstring& a, const std::wstring& b) { return ToLower(a) == ToLower(b); }

std::wstring Trim(const std::wstring& text) {
    size_t first = 0, last = text.size();
    while (first < last && text[first] <= L' ') ++first;
    while (last > first && text[last - 1] <= L' ') --last;
    return text.substr(first, last - first);
}

std::wstring AsSentence(std::wstring text) {
    text = Trim(text);
    if (text.empty()) return text;
    text[0] = static_cast<wchar_t>(towupper(text[0]));
    if (text.back() != L'.' && text.back() != L'?' && text.back() != L'!') text += L'.';
    return text;
}
