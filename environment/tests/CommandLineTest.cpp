/*
 * Checks the command-line helpers against tables of raw text and expected results: splitting into
 * arguments, deciding what each argument opens, and the path, version and trim helpers.
 */
#include <gtest/gtest.h>

#include "base/CommandLine.h"

TEST(CommandLine, SplitsAtSpacesAndTabsOutsideQuotes) {
    struct Case { std::wstring raw; std::vector<std::wstring> expected; };
    // Each result starts with one empty element before the arguments, so empty text gives {""}.
    // Quotes hold spaces and join the text around them: b"c d"e gives "bc de". Twelve numbers keep
    // only ten arguments, and an explicit limit of 2 keeps a and b.
    const Case cases[] = {
        {L"", {L""}},
        {L"a.qcp b.cpp", {L"", L"a.qcp", L"b.cpp"}},
        {L"  a\t\tb  ", {L"", L"a", L"b"}},
        {L"\"C:\\My Files\\x.cpp\"", {L"", L"C:\\My Files\\x.cpp"}},  // as the shell passes "%1"
        {L"\"a.qcp\" b\"c d\"e", {L"", L"a.qcp", L"bc de"}},
        {L"\"unclosed quote", {L"", L"unclosed quote"}},
        {L"1 2 3 4 5 6 7 8 9 10 11 12", {L"", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"}},
    };
    for (const Case& c : cases) EXPECT_EQ(GetCommandLine(c.raw), c.expected) << std::string(c.raw.begin(), c.raw.end());
    EXPECT_EQ(GetCommandLine(L"a b c", 2), (std::vector<std::wstring>{L"", L"a", L"b"}));
}

TEST(CommandLine, EachArgumentIsAProjectADocumentOrNothing) {
    const auto exists = [](const std::wstring& path) { return path == L"c:\\src\\main.cpp"; };
    struct Case { std::wstring argument; ArgumentAction expected; };
    // The exists callback knows only the lower-cased path, so Main.cpp opening as a document shows
    // the path reaches it lower-cased. Projects open without that check.
    const Case cases[] = {
        {L"C:\\Work\\App.QCP", ArgumentAction::OpenProject},  // compared lower-cased
        {L"missing.qcp", ArgumentAction::OpenProject},        // projects are not checked here
        {L"C:\\Src\\Main.cpp", ArgumentAction::OpenDocument},
        {L"C:\\Src\\Other.cpp", ArgumentAction::Nothing},
        {L"", ArgumentAction::Nothing},
        {L"qcp", ArgumentAction::Nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(DecideArgument(c.argument, exists), c.expected);
}

TEST(CommandLine, PathsAndVersions) {
    EXPECT_EQ(ExtractPath(L"C:\\a\\b.txt"), L"C:\\a\\");
    EXPECT_EQ(ExtractPath(L"b.txt"), L"");
    EXPECT_EQ(ExtractFilename(L"C:\\a\\b.txt"), L"b.txt");
    // Minor is padded to two digits and revision to four: 1, 0, 12 gives 1.00.0012.
    EXPECT_EQ(VersionText(1, 0, 12), L"1.00.0012");
    EXPECT_EQ(VersionText(2, 15, 3456), L"2.15.3456");
    EXPECT_EQ(Trim(L" \t x y \r\n"), L"x y");
}
