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

// Every match in one line, in order. Replacing takes matches that do not overlap; finding
// takes every start, so that "aa" in "aaa" is found at both places a user can see it.
enum class Overlap { Skip, Include };

std::vector<int> MatchesIn(std::wstring_view line, const std::wstring& what, const FindOptions& options,
                           Overlap overlap = Overlap::Skip) {
    std::vector<int> found;
    if (what.empty() || line.size() < what.size()) return found;
    for (size_t at = 0; at + what.size() <= line.size(); ++at)
        if (MatchAt(line, at, what, options)) {
            found.push_back(static_cast<int>(at));
            if (overlap == Overlap::Skip) at += what.size() - 1;
        }
    return found;
}

// Where a match can begin, decided without the library's case mapping for ASCII (most
// characters of a source file): without the case, the character lowered must be the
// first one of what lowered, as the full comparison would find.
bool MayStartMatch(wchar_t c, wchar_t exact, wchar_t lowered, bool matchCase) {
    if (matchCase) return c == exact;
    if (c < 0x80) return (c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c) == lowered;
    return true;
}

}  // namespace

size_t FindInText(std::wstring_view text, size_t from, const std::wstring& what, const FindOptions& options) {
    if (what.empty() || what.find_first_of(L"\r\n") != std::wstring::npos || text.size() < what.size())
        return std::wstring_view::npos;
    const wchar_t first = what[0];
    const auto lowered = static_cast<wchar_t>(std::towlower(first));
    const size_t last = text.size() - what.size();
    for (size_t at = from; at <= last; ++at) {
        if (!MayStartMatch(text[at], first, lowered, options.matchCase)) continue;
        if (MatchAt(text, at, what, options)) return at;
    }
    return std::wstring_view::npos;
}

bool FindNext(const TextBuffer& text, const std::wstring& what, Position from, const FindOptions& options,
              Position* start, Position* end) {
    if (what.empty() || what.find(L'\n') != std::wstring::npos) return false;
    from = text.Clamp(from);
    const int lines = text.LineCount();
    const int length = static_cast<int>(what.size());
    for (int step = 0; step <= lines; ++step) {
        const int line = options.down ? (from.line + step) % lines : ((from.line - step) % lines + lines) % lines;
        const std::vector<int> matches = MatchesIn(text.Line(line), what, options, Overlap::Include);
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
    const int length = static_cast<int>(what.size());
    text.BeginCompound();
    // From the end backwards, so every position still to be visited stays valid. Each line
    // is rebuilt once whatever its number of matches (replacing them one at a time rebuilt
    // a long line per match): everything after its first match goes in one change, then the
    // first match itself, so redo still leaves the cursor after the first replacement.
    for (int line = to.line; line >= from.line; --line) {
        const std::wstring_view current = text.Line(line);
        std::vector<int> matches = MatchesIn(current, what, options);
        std::erase_if(matches, [&](int column) {
            return Position{line, column} < from || to < Position{line, column + length};
        });
        if (matches.empty()) continue;
        if (matches.size() > 1) {
            std::wstring rebuilt;
            for (size_t i = 1; i < matches.size(); ++i) {
                const int gapStart = matches[i - 1] + length;
                rebuilt.append(current.substr(static_cast<size_t>(gapStart), static_cast<size_t>(matches[i] - gapStart)));
                rebuilt += replacement;
            }
            text.Replace(Position{line, matches.front() + length}, Position{line, matches.back() + length}, rebuilt);
        }
        text.Replace(Position{line, matches.front()}, Position{line, matches.front() + length}, replacement);
        count += static_cast<int>(matches.size());
    }
    text.EndCompound();
    return count;
}

}  // namespace tintpad
