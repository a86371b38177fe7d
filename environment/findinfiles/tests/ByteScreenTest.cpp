/*
 * Checks BytesMayHold, the quick screen that rules a file out before it is searched. Plain ASCII
 * bytes may be rejected, with or without case. Whenever the answer cannot be told from the bytes,
 * the screen must say the text may be there. That covers a UTF-16 mark, a search text beyond
 * ASCII, and bytes beyond ASCII compared without case, as with the Kelvin sign against "k".
 */
#include <gtest/gtest.h>

#include "ByteScreen.h"

using namespace findinfiles;

TEST(ByteScreen, FilesThatCannotHoldTheTextAreToldApart) {
    using namespace std::string_literals;
    struct Case { const char* name; std::string bytes; std::wstring what; bool matchCase, mayHold; };
    const Case cases[] = {
        {"plain, found", "int Count;", L"Count", true, true},
        {"plain, not found", "int Count;", L"count", true, false},
        {"plain, other case", "int Count;", L"COUNT", false, true},
        {"plain, absent", "int x;", L"count", false, false},
        {"at the very end", "xcount", L"count", true, true},
        {"other case at the very end", "int COUNT", L"count", false, true},
        {"after near misses", "coucounx cOUNT count", L"count", true, true},
        {"near misses only", "coun ount counT", L"count", true, false},
        {"UTF-8 with BOM", "\xEF\xBB\xBFint count;", L"count", true, true},
        {"UTF-8 without it, absent", "\xC3\xA9t\xC3\xA9", L"count", true, false},
        {"UTF-16: cannot tell", "\xFF\xFE" "c\0o\0"s, L"zzz", true, true},
        {"UTF-16 big-endian", "\xFE\xFF\0c"s, L"zzz", true, true},
        {"a text beyond ASCII", "abc", L"\u00e9", true, true},
        {"bytes beyond ASCII, without the case", "\xE2\x84\xAA", L"k", false, true},  // the Kelvin sign
        {"bytes beyond ASCII at the end, without the case", "abcdef\xC3\xA9", L"xyz", false, true},
        {"bytes beyond ASCII, with the case", "\xE2\x84\xAA", L"k", true, false},
        {"empty file", "", L"a", false, false},
        {"empty text", "abc", L"", false, false},
    };
    // The case's name is printed with a failure, so one loop still shows which entry went wrong.
    for (const Case& c : cases) EXPECT_EQ(BytesMayHold(c.bytes, c.what, c.matchCase), c.mayHold) << c.name;
}
