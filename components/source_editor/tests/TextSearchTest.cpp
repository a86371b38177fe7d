#include <gtest/gtest.h>

#include "TextSearch.h"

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
