#include "TextSearch.h"

#include <cwctype>
#include <vector>

namespace tintpad {
namespace {

bool IsWordChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

bool MatchAt(std::wstring_view line, size_t at, const std::wstring& what, const FindOptions& options) {
    if (at + what.size() > line.size()) return false;
    for (size_t i = 0; i < what.size(); ++i) {
        wchar_t a = line[at + i], b = what[i];
        if (!options.matchCase) {
            a = static_cast<wchar_t>(std::towlower(a));
            b = static_cast<wchar_t>(std::towlower(b));
        }
        if (a != b) return false;
    }
    if (options.wholeWord) {
        if (at > 0 && IsWordChar(line[at - 1])) return false;
        if (at + what.size() < line.size() && IsWordChar(line[at + what.size()])) return false;
    }
    return true;
}

// Every match in one line, in order.
std::vector<int> MatchesIn(std::wstring_view line, const std::wstring& what, const FindOptions& options) {
    std::vector<int> found;
    if (what.empty() || line.size() < what.size()) return found;
    for (size_t at = 0; at + what.size() <= line.size(); ++at)
        if (MatchAt(line, at, what, options)) {
            found.push_back(static_cast<int>(at));
            at += what.size() - 1;
        }
    return found;
}

}  // namespace

bool FindNext(const TextBuffer& text, const std::wstring& what, Position from, const FindOptions& options,
              Position* start, Position* end) {
    if (what.empty() || what.find(L'\n') != std::wstring::npos) return false;
    from = text.Clamp(from);
    const int lines = text.LineCount();
    const int length = static_cast<int>(what.size());
    for (int step = 0; step <= lines; ++step) {
        const int line = options.down ? (from.line + step) % lines : ((from.line - step) % lines + lines) % lines;
        const std::vector<int> matches = MatchesIn(text.Line(line), what, options);
        if (matches.empty()) continue;
        if (options.down) {
            for (int column : matches) {
                if (step == 0 && column < from.column) continue;
                if (step == lines && column >= from.column) continue;
                *start = Position{line, column};
                *end = Position{line, column + length};
                return true;
            }
        } else {
            for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
                if (step == 0 && *it + length > from.column) continue;
                if (step == lines && *it + length <= from.column) continue;
                *start = Position{line, *it};
                *end = Position{line, *it + length};
                return true;
            }
        }
    }
    return false;
}

int ReplaceAll(TextBuffer& text, const std::wstring& what, const std::wstring& replacement, const FindOptions& options,
               bool withinRange, Position from, Position to) {
    if (what.empty() || what.find(L'\n') != std::wstring::npos) return 0;
    if (to < from) std::swap(from, to);
    if (!withinRange) {
        from = Position{0, 0};
        to = text.End();
    }
    from = text.Clamp(from);
    to = text.Clamp(to);
    int count = 0;
    text.BeginCompound();
    // From the end backwards, so every position still to be visited stays valid.
    for (int line = to.line; line >= from.line; --line) {
        const std::vector<int> matches = MatchesIn(text.Line(line), what, options);
        for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
            const Position start{line, *it}, end{line, *it + static_cast<int>(what.size())};
            if (start < from || to < end) continue;
            text.Replace(start, end, replacement);
            ++count;
        }
    }
    text.EndCompound();
    return count;
}

}  // namespace tintpad
