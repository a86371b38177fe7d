/*
 * Checks QuilString by its public behaviour. Construction is tested from null, from pairs and from
 * counted prefixes, along with the minimum capacity, and length is measured after the caller
 * writes into GetBuffer. Appends must grow the buffer even when the source is the string's own
 * text. Comparisons, searches and substrings clamp out-of-range indexes rather than failing, and
 * assignment works from itself, from its own buffer and after a move.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "quil/QuilString.h"

TEST(QuilString, ConstructionFormsAndTheMinimumCapacity) {
    EXPECT_STREQ(QuilString().c_str(), "");
    EXPECT_STREQ(QuilString(static_cast<const char*>(nullptr)).c_str(), "");
    EXPECT_STREQ(QuilString("abc").c_str(), "abc");
    EXPECT_STREQ(QuilString("ab", "cd").c_str(), "abcd");
    EXPECT_STREQ(QuilString(nullptr, "cd").c_str(), "cd");
    EXPECT_STREQ(QuilString("abcdef", 3).c_str(), "abc");
    // A negative count gives an empty string, as a null pointer does with any count.
    EXPECT_EQ(QuilString("abc", -5).GetLength(), 0);
    EXPECT_EQ(QuilString(static_cast<const char*>(nullptr), 10).GetLength(), 0);
    QuilString copy(QuilString("copied"));
    EXPECT_STREQ(copy.c_str(), "copied");
    EXPECT_GE(QuilString().GetCapacity(), 256);
    EXPECT_GE(QuilString(std::string(1000, 'x').c_str()).GetCapacity(), 1000);
}

TEST(QuilString, LengthIsMeasuredAfterWritingIntoTheBuffer) {
    QuilString s;
    char* buffer = s.GetBuffer(10);
    std::strcpy(buffer, "written");
    EXPECT_EQ(s.GetLength(), 7);
    // A buffer filled to the last byte still ends: the string keeps a NUL past capacity.
    buffer = s.GetBuffer(300);
    // Fills every byte of the capacity, leaving no terminator inside the buffer.
    std::memset(buffer, 'y', static_cast<size_t>(s.GetCapacity()));
    EXPECT_EQ(s.GetLength(), s.GetCapacity());
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s.c_str(), "yyy");
}

TEST(QuilString, AppendGrowsAndSurvivesAppendingItself) {
    QuilString s("ab");
    s.Append('c').Append("de").Append("fgh", 2);
    EXPECT_STREQ(s.c_str(), "abcdefg");
    const std::string big(700, 'z');
    s += big.c_str();
    EXPECT_EQ(s.GetLength(), 707);
    s.Append(s);
    EXPECT_EQ(s.GetLength(), 1414);
    // Appending itself doubles 707 to 1414; index 707 is the first byte of the copy.
    EXPECT_EQ(s.At(707), 'a');
    s.Append(s.c_str() + 1400, 14);  // a tail of itself, while growing
    EXPECT_EQ(s.GetLength(), 1428);
    EXPECT_EQ(s.Right(3), "zzz");
}

TEST(QuilString, CompareFindAndParts) {
    struct Case { const char* a; const char* b; int exact; int noCase; };
    const Case cases[] = {
        {"abc", "abc", 0, 0}, {"abc", "ABC", 1, 0}, {"ab", "abc", -1, -1},
        {"abd", "abc", 1, 1}, {"", nullptr, 0, 0}, {"\xe9", "a", 1, 1},
    };
    // A null right side compares like an empty string, and byte 0xE9 sorts after "a" in both
    // comparisons.
    for (const Case& c : cases) {
        const int exact = QuilString(c.a).Compare(c.b);
        const int noCase = QuilString(c.a).CompareNoCase(c.b);
        // Only the sign of each result is checked.
        EXPECT_EQ((exact > 0) - (exact < 0), c.exact) << c.a;
        EXPECT_EQ((noCase > 0) - (noCase < 0), c.noCase) << c.a;
    }
    const QuilString s("Hello, world");
    EXPECT_EQ(s.Find('o'), 4);
    EXPECT_EQ(s.Find('o', 5), 8);
    EXPECT_EQ(s.Find("world"), 7);
    EXPECT_EQ(s.Find("nope"), -1);
    EXPECT_EQ(s.Find('H', 100), -1);
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Mid(7), "world");
    // A negative start is clamped to 0.
    EXPECT_EQ(s.Mid(-3, 2), "He");
    EXPECT_EQ(s.Mid(50, 2), "");
    EXPECT_EQ(s.Right(99), "Hello, world");
    EXPECT_EQ(s.At(-1), '\0');
    EXPECT_EQ(s.At(12), '\0');
    EXPECT_EQ(QuilString("  pad \t").TrimLeft().TrimRight(), "pad");
    EXPECT_EQ(QuilString("a") + "b" + QuilString("c"), "abc");
    // Embedded NULs count: these two strings differ only after the NUL.
    EXPECT_NE(QuilString("a\0b", 3), QuilString("a\0c", 3));
}

TEST(QuilString, AssignmentFromItsOwnText) {
    QuilString s("self assignment");
    s = s;
    EXPECT_EQ(s, "self assignment");
    s = s.c_str() + 5;
    EXPECT_EQ(s, "assignment");
    QuilString moved(std::move(s));
    EXPECT_EQ(moved, "assignment");
    s = "usable again";  // the moved-from string still works
    EXPECT_EQ(s, "usable again");
}
