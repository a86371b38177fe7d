/*
 * Checks WholeNumberIn, which reads a leading number with sign, fraction and exponent. It drops
 * the fraction toward zero and clamps the result to the range, or returns the fallback when there
 * is no leading number. For example, "25e-1" is 2.5 and gives 2, and an exponent with no digits,
 * as in "12e+", is ignored.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/NumberText.h"

TEST(NumberText, NumbersOthersWroteStopAtTheEndsOfTheRange) {
    struct Case {
        const wchar_t* text;
        long expected;  // within -1000..1000, fallback 7
    };
    const Case cases[] = {
        {L"12", 12}, {L"  -12", -12}, {L"+3 twips", 3}, {L"12.9", 12}, {L"-0.5", 0}, {L".5e1", 5},
        {L"1e3", 1000}, {L"1.5e2", 150}, {L"0.15e3", 150}, {L"25e-1", 2}, {L"1E2", 100},
        {L"1e30", 1000}, {L"-1e30", -1000}, {L"1e999999999999", 1000}, {L"99999999999999999999", 1000},
        {L"-99999999999999999999", -1000}, {L"1e-99999999999", 0},
        {L"nan", 7}, {L"inf", 7}, {L"-", 7}, {L"", 7}, {L"e5", 7}, {L"x12", 7}, {L".", 7},
        {L"12e", 12}, {L"12e+", 12},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeNumberIn(c.text, -1000, 1000, 7), c.expected) << c.text;
    EXPECT_EQ(WholeNumberIn(L"99999999999999999999", LONG_MIN, LONG_MAX, 0), LONG_MAX);
    EXPECT_EQ(WholeNumberIn(L"-99999999999999999999", LONG_MIN, LONG_MAX, 0), LONG_MIN);
    EXPECT_EQ(WholeNumberIn(L"2147483647", INT_MIN, INT_MAX, 0), INT_MAX);
}
