// The quick-help file: what is written reads back the same, and damaged files are refused
// with a message naming the line.
#include <gtest/gtest.h>

#include <string>

#include "QuickHelpFile.h"

using namespace quil::quickhelp;

TEST(QuickHelpFile, WrittenRecordsReadBack) {
    // The last record is built with an explicit length of 8, so its NUL byte stays in the string.
    std::vector<QuickHelpRecord> records = {
        {RecordKind::Class, "", "QuilWindow", "class", "QuilObject, IUnknown"},
        {RecordKind::Alias, "RECT", "tagRECT", "", ""},
        {RecordKind::Function, "QuilWindow", "Show", "void", "(BOOL show) const"},
        {RecordKind::Function, "", "ShowWindow", "WINBOOL", "(HWND hWnd, int nCmdShow)"},
        {RecordKind::Variable, "RECT", "left", "LONG", ""},
        {RecordKind::Function, "ns", "Tabbed", "int", "(int\ta,\nint b)"},  // tabs and breaks become spaces
        {RecordKind::Variable, "S", "odd", std::string("LP\0C\x01STR", 8), ""},  // so do NUL and control bytes
    };
    std::string text = WriteQuickHelpText(records);
    QuickHelpReadResult read = ReadQuickHelpText(text);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.records.size(), records.size());
    // Each tab, line break, NUL and control byte reads back as one space. So "(int\ta,\nint b)"
    // becomes "(int a, int b)", and "LP\0C\x01STR" becomes "LP C STR".
    records[5].detail = "(int a, int b)";
    records[6].type = "LP C STR";
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(read.records[i].kind, records[i].kind) << i;
        EXPECT_EQ(read.records[i].scope, records[i].scope) << i;
        EXPECT_EQ(read.records[i].name, records[i].name) << i;
        EXPECT_EQ(read.records[i].type, records[i].type) << i;
        EXPECT_EQ(read.records[i].detail, records[i].detail) << i;
    }
}

// The "\r\n" endings, the "#" comment line and the blank line are all skipped; the closing record
// counts only the one real record.
TEST(QuickHelpFile, WindowsLineEndsAndCommentsAreRead) {
    QuickHelpReadResult read =
        ReadQuickHelpText("QuillonQuickHelp\t1\r\n# runtime\r\n\r\nF\t\tQuilGetApp\tQuilApp*\t()\r\nE\t1\r\n");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.records.at(0).name, "QuilGetApp");
}

TEST(QuickHelpFile, DamagedFilesAreRefusedWithTheLine) {
    struct Case { std::string text; const char* error; };
    const std::string head = "QuillonQuickHelp\t1\n";
    const Case cases[] = {
        {"", "line 1: the file is empty"},
        {"MZ\x90\x00\x03", "line 1: not a quick-help file"},
        {"QuillonQuickHelp\t2\nE\t0\n", "line 1: version \"2\""},
        {"QuillonQuickHelp\t1x\nE\t0\n", "line 1: version \"1x\""},
        {head + "F\t\tShowWindow\tBOOL\n", "line 2: a function record has 4 fields, not 5"},
        {head + "F\t\tShowWindow\tBOOL\tHWND\nE\t1\n", "line 2: a function record's parameters must begin"},
        {head + "V\tRECT\t\tLONG\nE\t1\n", "line 2: a variable record without a name"},
        {head + "A\tRECT\t\nE\t1\n", "line 2: an alias record names no class"},
        {head + "Q\tx\n", "line 2: unknown record \"Q\""},
        {head + "C\tRECT\tstruct\t\nV\tRECT\tleft\tLONG\n", "line 3: the file ends before its closing record"},
        {head + "C\tRECT\tstruct\t\nE\t2\n", "line 3: the closing record counts 2 records, the file holds 1"},
        {head + "E\t-1\n", "line 2: the closing record counts -1"},
        {head + "E\t0\nC\tRECT\tstruct\t\n", "line 3: records after the closing record"},
        {head + std::string("C\tRE\0CT\tstruct\t\nE\t1\n", 20), "line 2: the line holds a NUL byte"},
    };
    for (const Case& c : cases) {
        QuickHelpReadResult read = ReadQuickHelpText(c.text);
        EXPECT_FALSE(read.ok) << c.text;
        // rfind with position 0 checks that the error begins with the expected text; the message
        // may go on after it.
        EXPECT_EQ(read.error.rfind(c.error, 0), 0u) << "got: " << read.error;
        // A refused file yields no records at all, not the ones read before the fault.
        EXPECT_TRUE(read.records.empty());
    }
}
