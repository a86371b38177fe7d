/*
 * Keeps the output lines in a deque capped at kMostLines. Print, Clear and Show each update the
 * state, then report the kind of change through the changed callback. ParseFoundLine separately
 * extracts the file and line number from a find-in-files line.
 */
#include "base/OutputLog.h"

#include <cwctype>

void OutputLog::Print(const std::wstring& text) {
    scrolled_ = false;
    // Removes the oldest lines until one place is left, so the size is at most 501 after the push;
    // scrolled_ is set only when a line went.
    while (lines_.size() > kMostLines - 1) {
        lines_.pop_front();
        scrolled_ = true;
    }
    size_t start = 0;
    while (start < text.size() && text[start] < 32) ++start;
    std::wstring line = text.substr(start);
    // The tab check looks at the original text, because the stripped line no longer starts with
    // it.
    if (!text.empty() && text[0] == L'\t') line = L"    " + line;
    lines_.push_back(std::move(line));
    Changed(Change::Appended);
}

void OutputLog::Clear() {
    lines_.clear();
    scrolled_ = false;
    Changed(Change::Reset);
}

void OutputLog::Show(bool visible) {
    visible_ = visible;
    Changed(Change::Visibility);
}

bool ParseFoundLine(const std::wstring& text, std::wstring* file, int* line) {
    static const std::wstring kStart = L"Found in ";
    if (text.rfind(kStart, 0) != 0) return false;
    // The file name may hold " line " itself: the last " line <digits> :" counts.
    for (size_t at = text.rfind(L" line "); at != std::wstring::npos && at >= kStart.size();
         at = at ? text.rfind(L" line ", at - 1) : std::wstring::npos) {
        size_t digits = at + 6, end = digits;
        while (end < text.size() && std::iswdigit(text[end])) ++end;
        // Skips any " line " that is not followed by digits and then " :".
        if (end == digits || end >= text.size() || text.compare(end, 2, L" :") != 0) continue;
        if (file) *file = text.substr(kStart.size(), at - kStart.size());
        if (line) *line = std::stoi(text.substr(digits, end - digits));
        return true;
    }
    return false;
}
