/*
 * Tests ForEachFoundLine through FoundIn, which collects each reported line number and text and
 * always asks to continue. The expected lists cover every pairing of the whole-word and match-case
 * options.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "FoundLines.h"

using namespace findinfiles;

namespace {

using Found = std::vector<std::pair<int, std::wstring>>;

Found FoundIn(const std::wstring& text, const std::wstring& what, bool wholeWord, bool matchCase) {
    Found found;
    ForEachFoundLine(text, what, tintpad::FindOptions{wholeWord, matchCase, true}, [&](int line, std::wstring_view lineText) {
        found.emplace_back(line, std::wstring(lineText));
        return true;
    });
    return found;
}

}  // namespace

TEST(FoundLines, LinesNumberedAsTheEditorNumbersThemOncePerLine) {
    const std::wstring text = L"int count = 0;\r\ncount += count;\n\nCounter c;\rreturn COUNT;";
    struct Case { bool wholeWord, matchCase; Found expected; };
    const Case cases[] = {
        {false, false, {{1, L"int count = 0;"}, {2, L"count += count;"}, {4, L"Counter c;"}, {5, L"return COUNT;"}}},
        {true, false, {{1, L"int count = 0;"}, {2, L"count += count;"}, {5, L"return COUNT;"}}},
        {false, true, {{1, L"int count = 0;"}, {2, L"count += count;"}}},
        {true, true, {{1, L"int count = 0;"}, {2, L"count += count;"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(FoundIn(text, L"count", c.wholeWord, c.matchCase), c.expected) << c.wholeWord << c.matchCase;
}

TEST(FoundLines, EdgesOfTheText) {
    EXPECT_EQ(FoundIn(L"x\r\n\r\nlast", L"last", false, false), (Found{{3, L"last"}}));
    EXPECT_EQ(FoundIn(L"first\n", L"first", false, false), (Found{{1, L"first"}}));
    // Empty text and an empty search word both report nothing.
    EXPECT_EQ(FoundIn(L"", L"x", false, false), Found{});
    EXPECT_EQ(FoundIn(L"abc", L"", false, false), Found{});
    // The caller stops it.
    int calls = 0;
    // The callback returns false on its second call, so the search stops there and returns 2.
    EXPECT_EQ(ForEachFoundLine(L"a\na\na", L"a", {}, [&](int, std::wstring_view) { return ++calls < 2; }), 2);
}
