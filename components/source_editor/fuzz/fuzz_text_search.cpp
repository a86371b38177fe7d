// libFuzzer target: Find Next and Replace All over any text. The first byte holds the
// options, the next two the line and column to search from; the rest is what to find, a
// 0xFF byte, then the text (bytes as Latin-1). Find Next must give the first occurrence
// after the cursor in the direction searched (overlapping ones too), and Replace All undone
// must give the text back.
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <string>
#include <vector>

#include "TextSearch.h"

using namespace tintpad;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::wstring Latin1(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<wchar_t>(data[i]);
    return text;
}

bool IsWordChar(wchar_t c) { return std::iswalnum(c) || c == L'_'; }

// Every place the text matches, in text order: the answer Find Next is checked against.
std::vector<Position> EveryMatch(const TextBuffer& text, const std::wstring& what, const FindOptions& options) {
    std::vector<Position> found;
    for (int line = 0; line < text.LineCount(); ++line) {
        const std::wstring_view chars = text.Line(line);
        for (std::size_t at = 0; at + what.size() <= chars.size(); ++at) {
            bool same = true;
            for (std::size_t i = 0; same && i < what.size(); ++i)
                same = options.matchCase ? chars[at + i] == what[i]
                                         : std::towlower(chars[at + i]) == std::towlower(what[i]);
            if (same && options.wholeWord)
                same = !(at > 0 && IsWordChar(chars[at - 1])) &&
                       !(at + what.size() < chars.size() && IsWordChar(chars[at + what.size()]));
            if (same) found.push_back(Position{line, static_cast<int>(at)});
        }
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    FindOptions options;
    options.wholeWord = data[0] & 1;
    options.matchCase = data[0] & 2;
    options.down = data[0] & 4;
    std::size_t split = 3;
    while (split < size && data[split] != 0xFF) ++split;
    const std::wstring what = Latin1(data + 3, split - 3);
    const std::wstring original = split < size ? Latin1(data + split + 1, size - split - 1) : std::wstring();

    TextBuffer text;
    text.SetText(original);
    const Position from = text.Clamp(Position{data[1] % (text.LineCount() + 1), data[2]});
    Position start{-1, -1}, end{-1, -1};
    const bool found = FindNext(text, what, from, options, &start, &end);
    const bool searchable = !what.empty() && what.find(L'\n') == std::wstring::npos && what.find(L'\r') == std::wstring::npos;
    if (searchable) {
        const std::vector<Position> matches = EveryMatch(text, what, options);
        Check(found == !matches.empty());
        if (found) {
            const int length = static_cast<int>(what.size());
            // Down: the first match at or after the cursor, else the first of all. Up: the
            // last that ends at or before the cursor, else the last of all.
            Position expected = options.down ? matches.front() : matches.back();
            if (options.down) {
                for (const Position& m : matches)
                    if (from <= m) { expected = m; break; }
            } else {
                for (auto it = matches.rbegin(); it != matches.rend(); ++it)
                    if (Position{it->line, it->column + length} <= from) { expected = *it; break; }
            }
            Check(start == expected);
            Check(end == (Position{start.line, start.column + length}));
        }
    }

    const std::wstring before = text.RawText();
    const int replaced = ReplaceAll(text, what, L"<>", options, data[0] & 8, from, text.End());
    Check(replaced >= 0);
    if (replaced > 0) {
        Position cursor;
        Check(text.Undo(&cursor));
        Check(text.RawText() == before);
    }
    return 0;
}
