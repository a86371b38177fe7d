/*
 * Splits a semicolon-separated list of file-name patterns and matches names against them without
 * regard to case. SplitPatternList trims and upper-cases each piece. Match walks the name and the
 * pattern together: '*' matches any run, '?' any one character and '#' one digit, while MatchList
 * handles a bracketed list, range or '!' negation.
 */
#include "NamePatterns.h"

#include <algorithm>
#include <cwctype>

namespace findinfiles {
namespace {

wchar_t Upper(wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); }

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
    while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
    return text;
}

// A bracketed list starting after "[" at pattern[at]: whether c is in it, and where the
// pattern goes on. A "[" without its "]" stands for itself.
bool MatchList(std::wstring_view pattern, size_t& at, wchar_t c, bool* closed) {
    // After '!' the search for ']' starts one later, so in "[!]" the ']' right after '!' closes
    // the list and the '!' is a plain member; an empty "[]" is not a list.
    const size_t close = pattern.find(L']', at + 1 < pattern.size() && pattern[at] == L'!' ? at + 1 : at);
    if (close == std::wstring_view::npos || close == at) {
        *closed = false;
        return false;
    }
    *closed = true;
    bool negated = false;
    size_t i = at;
    if (pattern[i] == L'!' && i + 1 < close) {
        negated = true;
        ++i;
    }
    bool found = false;
    for (; i < close; ++i) {
        // "A-Z" is a range compared in upper case with both ends included; a '-' that comes first
        // or last is a plain member.
        if (i + 2 < close && pattern[i + 1] == L'-') {
            if (Upper(pattern[i]) <= c && c <= Upper(pattern[i + 2])) found = true;
            i += 2;
        } else if (Upper(pattern[i]) == c) {
            found = true;
        }
    }
    at = close + 1;
    return found != negated;
}

bool Match(std::wstring_view name, size_t n, std::wstring_view pattern, size_t p) {
    while (p < pattern.size()) {
        const wchar_t token = pattern[p];
        if (token == L'*') {
            while (p < pattern.size() && pattern[p] == L'*') ++p;
            if (p == pattern.size()) return true;
            // Each remaining start of the name, the empty end included, is tried for the rest of
            // the pattern, so '*' may match nothing.
            for (size_t from = n; from <= name.size(); ++from)
                if (Match(name, from, pattern, p)) return true;
            return false;
        }
        if (n == name.size()) return false;
        const wchar_t c = Upper(name[n]);
        if (token == L'?') {
            ++p;
        } else if (token == L'#') {
            if (c < L'0' || c > L'9') return false;
            ++p;
        } else if (token == L'[') {
            size_t at = p + 1;
            bool closed = false;
            const bool inList = MatchList(pattern, at, c, &closed);
            if (closed) {
                if (!inList) return false;
                p = at;
            } else {
                if (c != L'[') return false;
                ++p;
            }
        } else {
            if (Upper(token) != c) return false;
            ++p;
        }
        ++n;
    }
    return n == name.size();
}

}  // namespace

std::vector<std::wstring> SplitPatternList(std::wstring_view text) {
    std::vector<std::wstring> patterns;
    // A blank list means every file.
    if (Trimmed(text).empty()) {
        patterns.push_back(L"*.*");
        return patterns;
    }
    size_t start = 0;
    while (start <= text.size()) {
        // With no ';' left, find gives npos and the piece runs to the end; start then passes the
        // size and the loop ends. E.g. "*.cpp; ;*.h" gives "*.CPP" and "*.H".
        const size_t end = std::min(text.find(L';', start), text.size());
        const std::wstring_view piece = Trimmed(text.substr(start, end - start));
        if (!piece.empty()) {
            std::wstring pattern(piece);
            for (wchar_t& c : pattern) c = Upper(c);
            patterns.push_back(pattern);
        }
        start = end + 1;
    }
    return patterns;
}

bool MatchesNamePattern(std::wstring_view name, std::wstring_view pattern) {
    // "*.*" is every file, as the system's own file lists take it (also names without a dot).
    if (pattern == L"*.*") return true;
    return Match(name, 0, pattern, 0);
}

bool MatchesAnyPattern(std::wstring_view name, const std::vector<std::wstring>& patterns) {
    for (const std::wstring& pattern : patterns)
        if (MatchesNamePattern(name, pattern)) return true;
    return false;
}

}  // namespace findinfiles
