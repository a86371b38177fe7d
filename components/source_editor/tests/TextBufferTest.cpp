/*
 * Tests the text buffer: splitting on CRLF or LF, inserts and erases across lines, undo and redo
 * with the saved-state flag, and the range of changed lines that colouring reads. A Position is
 * {line, column}, and Text joins the lines with the separator it is given, so "|" marks the line
 * breaks in expectations.
 */
#include <gtest/gtest.h>

#include "TextBuffer.h"

using tintpad::EditKind;
using tintpad::Position;
using tintpad::TextBuffer;

TEST(TextBuffer, SplitsLinesOfAnyEnding) {
    TextBuffer text;
    text.SetText(L"one\r\ntwo\nthree");
    ASSERT_EQ(text.LineCount(), 3);
    EXPECT_EQ(text.Line(1), L"two");
    // The line endings read are not kept: Text rejoins every line with the one separator passed.
    EXPECT_EQ(text.Text(L"\n"), L"one\ntwo\nthree");
    // An empty text is one empty line, and a final line break adds an empty last line.
    text.SetText(L"");
    EXPECT_EQ(text.LineCount(), 1);
    text.SetText(L"end\n");
    EXPECT_EQ(text.LineCount(), 2);
    EXPECT_EQ(text.Line(1), L"");
}

TEST(TextBuffer, InsertAndEraseAcrossLines) {
    TextBuffer text;
    text.SetText(L"int main() {\n}");
    Position end = text.Insert(Position{0, 12}, L"\n    return 0;");
    EXPECT_EQ(end, (Position{1, 13}));
    EXPECT_EQ(text.Text(L"|"), L"int main() {|    return 0;|}");
    text.Erase(Position{0, 3}, Position{1, 4});  // "int" + "return 0;"
    EXPECT_EQ(text.Text(L"|"), L"intreturn 0;|}");
    EXPECT_EQ(text.GetRange(Position{0, 3}, Position{1, 1}), L"return 0;\n}");
    // Clamp brings a line past the end to the last line and a column past the end to that line's
    // length, which is 1 for "}".
    EXPECT_EQ(text.Clamp(Position{9, 99}), (Position{1, 1}));
    text.ReplaceLine(1, L"};");
    EXPECT_EQ(text.Line(1), L"};");
}

TEST(TextBuffer, TypingIsOneUndoStepAndRedoReturns) {
    TextBuffer text;
    text.SetText(L"x");
    EXPECT_FALSE(text.Dirty());
    Position at{0, 1};
    for (wchar_t c : std::wstring(L"abc")) at = text.Insert(at, std::wstring(1, c), EditKind::Typing);
    // Typed inserts merge into one undo step until CloseUndoStep, so the ">" typed after it is a
    // step of its own.
    text.CloseUndoStep();  // the cursor moved
    at = text.Insert(Position{0, 0}, L">", EditKind::Typing);
    EXPECT_EQ(text.Line(0), L">xabc");
    EXPECT_TRUE(text.Dirty());
    Position cursor{};
    EXPECT_TRUE(text.Undo(&cursor));
    EXPECT_EQ(text.Line(0), L"xabc");
    EXPECT_TRUE(text.Undo(&cursor));  // the three typed letters at once
    EXPECT_EQ(text.Line(0), L"x");
    EXPECT_EQ(cursor, (Position{0, 1}));
    EXPECT_FALSE(text.Dirty());  // back where it was loaded
    EXPECT_FALSE(text.Undo(&cursor));
    EXPECT_TRUE(text.Redo(&cursor));
    EXPECT_EQ(text.Line(0), L"xabc");
    // Redo puts the cursor after the redone text: "x" plus "abc" ends at column 4.
    EXPECT_EQ(cursor, (Position{0, 4}));
    text.Insert(Position{0, 0}, L"new");
    EXPECT_FALSE(text.CanRedo());  // a new edit drops what could be redone
}

TEST(TextBuffer, MultiLineEditsUndoExactly) {
    TextBuffer text;
    text.SetText(L"a\nb\nc");
    text.Replace(Position{0, 1}, Position{2, 0}, L"\n1\n2\n");
    EXPECT_EQ(text.Text(L"|"), L"a|1|2|c");
    // MarkClean records the current step as the saved one, so Dirty is true on either side of it
    // and false again on return.
    text.MarkClean();
    Position cursor{};
    text.Undo(&cursor);
    EXPECT_EQ(text.Text(L"|"), L"a|b|c");
    EXPECT_TRUE(text.Dirty());  // the saved state was the replaced one
    text.Redo(&cursor);
    EXPECT_FALSE(text.Dirty());
}

TEST(TextBuffer, ReportsTheChangedLines) {
    TextBuffer text;
    text.SetText(L"0\n1\n2\n3");
    int first = 0, last = 0;
    // SetText itself counts as a change, and taking the range clears it, so a second call finds
    // nothing.
    ASSERT_TRUE(text.TakeChangedLines(&first, &last));
    EXPECT_FALSE(text.TakeChangedLines(&first, &last));
    text.Insert(Position{1, 1}, L"x\ny\nz");
    ASSERT_TRUE(text.TakeChangedLines(&first, &last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    text.Erase(Position{2, 0}, Position{4, 0});
    ASSERT_TRUE(text.TakeChangedLines(&first, &last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
}
