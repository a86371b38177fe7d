/*
 * Checks the file name patterns of find-in-files. MatchesNamePattern is tried against wildcards,
 * lists, ranges and letter case. SplitPatternList turns the text of the pattern box into
 * upper-cased patterns, and MatchesAnyPattern accepts or rejects a name against them.
 */
#include <gtest/gtest.h>

#include "NamePatterns.h"

using namespace findinfiles;

TEST(NamePatterns, WildcardsListsAndCase) {
    struct Case { const wchar_t* pattern; const wchar_t* name; bool matches; };
    // As these cases show, * stands for any run of characters, ? for one character and # for one
    // digit. [..] stands for one listed character or range, and [!..] for one not listed. A
    // pattern must cover the whole name.
    const Case cases[] = {
        {L"*.CPP", L"main.cpp", true},
        {L"*.CPP", L"MAIN.CPP", true},
        {L"*.cpp", L"main.CPP", true},  // both sides compared upper-cased
        {L"*.CPP", L"main.cpp.bak", false},
        {L"*.C", L"main.cpp", false},
        {L"*.*", L"Makefile", true},    // every file, also without a dot
        {L"*", L"", true},
        {L"A*B*C", L"aXXbYYc", true},
        {L"A*B*C", L"aXXbYY", false},
        {L"?.H", L"a.h", true},
        {L"?.H", L"ab.h", false},
        {L"FILE#.TXT", L"file7.txt", true},
        {L"FILE#.TXT", L"fileX.txt", false},
        {L"FILE##.TXT", L"file7.txt", false},
        {L"[ABC]*.H", L"b_util.h", true},
        {L"[ABC]*.H", L"d_util.h", false},
        {L"[A-C]X", L"bx", true},
        {L"[A-C]X", L"dx", false},
        {L"[!A-C]X", L"dx", true},
        {L"[!A-C]X", L"ax", false},
        {L"[*]", L"*", true},           // inside a list a wildcard is a plain character
        {L"[*]", L"a", false},
        {L"[AB", L"[ab", true},         // no closing bracket: the characters stand for themselves
        {L"MAIN.CPP", L"main.cpp", true},
        {L"MAIN.CPP", L"main.cp", false},
    };
    // The pattern and the name are printed with a failure, so the failing case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesNamePattern(c.name, c.pattern), c.matches) << testing::PrintToString(std::wstring(c.pattern))
                                                                   << " " << testing::PrintToString(std::wstring(c.name));
}

TEST(NamePatterns, TheBoxTextSplitIntoUpperCasedPatterns) {
    struct Case { const wchar_t* text; std::vector<std::wstring> patterns; };
    // Pieces are cut at semicolons and trimmed. Empty pieces are dropped, and when none remain the
    // list is "*.*".
    const Case cases[] = {
        {L"*.cpp;*.c;*.h", {L"*.CPP", L"*.C", L"*.H"}},
        {L" *.cpp ; *.h ;", {L"*.CPP", L"*.H"}},  // trimmed; an empty last piece adds nothing
        {L"", {L"*.*"}},                          // an empty box: every file
        {L"   ", {L"*.*"}},
        {L"*.h;;*.c", {L"*.H", L"*.C"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitPatternList(c.text), c.patterns) << testing::PrintToString(std::wstring(c.text));
    EXPECT_TRUE(MatchesAnyPattern(L"x.h", SplitPatternList(L"*.cpp;*.h")));
    EXPECT_FALSE(MatchesAnyPattern(L"x.java", SplitPatternList(L"*.cpp;*.h")));
}
