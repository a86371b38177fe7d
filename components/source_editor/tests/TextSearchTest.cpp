#include <gtest/gtest.h>

#include "TextSearch.h"

#include <cwchar>
#include <vector>

using namespace tintpad;

TEST(TextSearch, WholeWordCaseDirectionAndWrapping) {
    TextBuffer text;
    text.SetText(L"Count count\ncounter COUNT\nx");
    struct Case { Position from; bool wholeWord, matchCase, down; Position expected; };
    const Case cases[] = {
        {{0, 0}, false, false, true, {0, 0}},
        {{0, 1}, false, false, true, {0, 6}},
        {{0, 7}, false, false, true, {1, 0}},   // "count" inside "counter"
        {{0, 7}, true, false, true, {1, 8}},    // whole words only
        {{0, 7}, true, true, true, {0, 6}},     // wraps to the start, case kept
        {{2, 0}, false, true, false, {1, 0}},   // upwards, case kept
        {{0, 6}, false, false, false, {0, 0}},  // upwards, ending before the cursor
        {{0, 0}, false, false, false, {1, 8}},  // upwards, wrapping to the end
    };
    for (const Case& c : cases) {
        Position start, end;
        ASSERT_TRUE(FindNext(text, L"count", c.from, FindOptions{c.wholeWord, c.matchCase, c.down}, &start, &end));
        EXPECT_EQ(start, c.expected) << c.from.line << "," << c.from.column;
        EXPECT_EQ(end.column - start.column, 5);
    }
    Position start, end;
    EXPECT_FALSE(FindNext(text, L"absent", Position{}, FindOptions{}, &start, &end));
    EXPECT_FALSE(FindNext(text, L"", Position{}, FindOptions{}, &start, &end));
}

TEST(TextSearch, FindInAWholeTextAsInItsLines) {
    const std::wstring text = L"Count\r\ncount_x\rx COUNT\n\u00c9t\u00e9 \u00e9t\u00e9";
    struct Case { std::wstring what; size_t from; bool wholeWord, matchCase; size_t expected; };
    const size_t none = std::wstring_view::npos;
    const Case cases[] = {
        {L"count", 0, false, false, 0},
        {L"count", 1, false, false, 7},
        {L"count", 1, true, false, 17},   // "count_x" is one word; a line break is none
        {L"COUNT", 0, false, true, 17},
        {L"COUNT", 18, false, true, none},
        {L"t\u00e9", 0, false, false, 24},          // beyond ASCII
        {L"\u00e9t\u00e9", 0, false, true, 27},
        {L"t\r\nc", 0, false, false, none},  // never across a line break
        {L"", 0, false, false, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindInText(text, c.from, c.what, FindOptions{c.wholeWord, c.matchCase, true}), c.expected)
            << c.from << " " << c.wholeWord << c.matchCase;
}

TEST(TextSearch, FindNextFindsOverlappingOccurrences) {
    TextBuffer text;
    text.SetText(L"aaa");
    struct Case { int from; bool down; int expected; };
    const Case cases[] = {
        {0, true, 0}, {1, true, 1}, {2, true, 0},  // from 2 only the wrap is left
        {3, false, 1}, {2, false, 0}, {1, false, 1},
    };
    for (const Case& c : cases) {
        Position start, end;
        FindOptions options;
        options.down = c.down;
        ASSERT_TRUE(FindNext(text, L"aa", Position{0, c.from}, options, &start, &end));
        EXPECT_EQ(start, (Position{0, c.expected})) << c.from << (c.down ? " down" : " up");
        EXPECT_EQ(end, (Position{0, c.expected + 2}));
    }
    // Replacing still takes the occurrences that do not overlap.
    EXPECT_EQ(ReplaceAll(text, L"aa", L"b", FindOptions{}, false, Position{}, Position{}), 1);
    EXPECT_EQ(text.Text(), L"ba");
}

TEST(TextSearch, ReplaceAllInTheWholeTextOrASelectionAsOneStep) {
    TextBuffer text;
    text.SetText(L"a a a\na a\na");
    EXPECT_EQ(ReplaceAll(text, L"a", L"bb", FindOptions{}, true, Position{0, 2}, Position{1, 1}), 3);
    EXPECT_EQ(text.Text(L"|"), L"a bb bb|bb a|a");
    Position cursor;
    text.Undo(&cursor);
    EXPECT_EQ(text.Text(L"|"), L"a a a|a a|a");  // one undo step
    EXPECT_EQ(ReplaceAll(text, L"A", L"x\ny", FindOptions{true, false, true}, false, {}, {}), 6);
    EXPECT_EQ(text.LineCount(), 9);
    EXPECT_EQ(ReplaceAll(text, L"A", L"z", FindOptions{false, true, true}, false, {}, {}), 0);
}

namespace {

// Replace All the plain way, one edit per match from the end backwards: what the one-pass
// rebuild of each line must agree with, in its text, its count and its undo and redo.
int ReplaceEachMatch(TextBuffer& text, const std::wstring& what, const std::wstring& replacement,
                     const FindOptions& options, bool withinRange, Position from, Position to) {
    if (what.empty() || what.find(L'\n') != std::wstring::npos) return 0;
    if (to < from) std::swap(from, to);
    if (!withinRange) {
        from = Position{};
        to = text.End();
    }
    from = text.Clamp(from);
    to = text.Clamp(to);
    const int length = static_cast<int>(what.size());
    int count = 0;
    text.BeginCompound();
    for (int line = to.line; line >= from.line; --line) {
        std::vector<int> matches;
        Position start{line, 0}, end;
        // FindNext from each match's end finds the next one that does not overlap it.
        while (FindNext(text, what, start, FindOptions{options.wholeWord, options.matchCase, true}, &start, &end) &&
               start.line == line && (matches.empty() || start.column > matches.back())) {
            matches.push_back(start.column);
            start = end;
        }
        for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
            const Position matchStart{line, *it}, matchEnd{line, *it + length};
            if (matchStart < from || to < matchEnd) continue;
            text.Replace(matchStart, matchEnd, replacement);
            ++count;
        }
    }
    text.EndCompound();
    return count;
}

}  // namespace

TEST(TextSearch, ReplaceAllRebuildingEachLineOnceAgreesWithReplacingEachMatch) {
    struct Case {
        const wchar_t* text;
        const wchar_t* what;
        const wchar_t* replacement;
        FindOptions options;
        bool withinRange;
        Position from, to;
    };
    const Case cases[] = {
        {L"a a a\na a\na", L"a", L"bb", {}, false, {}, {}},
        {L"a a a\na a\na", L"a", L"bb", {}, true, {0, 2}, {1, 1}},   // a selection, cut inside lines
        {L"a a a\na a\na", L"a", L"bb", {}, true, {1, 1}, {0, 2}},   // the same selection made backwards
        {L"aaaaa\naaa", L"aa", L"b", {}, false, {}, {}},             // overlapping candidates: left to right
        {L"abababa", L"aba", L"X", {}, false, {}, {}},
        {L"x,y,,z,", L",", L"", {}, false, {}, {}},                  // an empty replacement
        {L"Cat cAT CAT cat", L"cat", L"dog", {}, false, {}, {}},       // case ignored
        {L"Cat cAT CAT cat", L"cat", L"dog", {false, true, true}, false, {}, {}},
        {L"cat concat cat_ cat.cat", L"cat", L"dog", {true, false, true}, false, {}, {}},  // whole words
        {L"one two one\none", L"one", L"1\n2", {}, false, {}, {}},   // a replacement that breaks lines
        {L"ab ab ab ab", L"ab", L"abab", {}, true, {0, 3}, {0, 8}},  // growing, inside one line
        {L"ab ab ab ab", L"ab", L"abab", {}, true, {0, 4}, {0, 7}},  // no whole match inside
        {L"none here", L"absent", L"x", {}, false, {}, {}},
        {L"a\r\nb a\rc a a\n", L"a", L"zz", {}, false, {}, {}},     // mixed line endings kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << std::string(c.text, c.text + wcslen(c.text)) << "\" what \""
                                        << std::string(c.what, c.what + wcslen(c.what)) << "\"");
        TextBuffer actual, expected;
        actual.SetText(c.text);
        expected.SetText(c.text);
        EXPECT_EQ(ReplaceAll(actual, c.what, c.replacement, c.options, c.withinRange, c.from, c.to),
                  ReplaceEachMatch(expected, c.what, c.replacement, c.options, c.withinRange, c.from, c.to));
        EXPECT_EQ(actual.RawText(), expected.RawText());
        EXPECT_EQ(actual.Dirty(), expected.Dirty());
        Position actualCursor{-1, -1}, expectedCursor{-1, -1};
        EXPECT_EQ(actual.Undo(&actualCursor), expected.Undo(&expectedCursor));  // one step, or none at all
        EXPECT_EQ(actual.RawText(), expected.RawText());
        EXPECT_EQ(actualCursor, expectedCursor);
        EXPECT_FALSE(actual.CanUndo());
        EXPECT_EQ(actual.Redo(&actualCursor), expected.Redo(&expectedCursor));
        EXPECT_EQ(actual.RawText(), expected.RawText());
        EXPECT_EQ(actualCursor, expectedCursor);
    }
}

TEST(TextSearch, ReplaceAllOnOneLongLine) {
    // Many matches on one line, where rebuilding the line per match grew with their square.
    std::wstring line;
    for (int i = 0; i < 3000; ++i) line += L"ab ";
    TextBuffer text;
    text.SetText(line);
    EXPECT_EQ(ReplaceAll(text, L"ab", L"xyz", FindOptions{}, false, {}, {}), 3000);
    std::wstring expected;
    for (int i = 0; i < 3000; ++i) expected += L"xyz ";
    EXPECT_EQ(text.Text(), expected);
    Position cursor;
    ASSERT_TRUE(text.Undo(&cursor));
    EXPECT_EQ(text.Text(), line);
}
