/*
 * Tests the syntax colorizer: token spans on single lines in C++ (the default), Java and Basic,
 * and the per-line block-comment states kept through edits. Marked turns spans into tag letters
 * around bracketed text, so each expectation is one readable string. The state tests either
 * compute every state with Reset and follow edits with Update, or compute them lazily with Restart
 * and the two-argument StartsInComment; both are compared with a fresh Reset of the edited lines.
 * Update takes the vector after the edit and the first and last lines of the new text, so the
 * vector is edited before each call.
 */
#include <gtest/gtest.h>

#include "SyntaxColorizer.h"

using tintpad::Language;
using tintpad::Span;
using tintpad::SyntaxColorizer;
using tintpad::TokenKind;

namespace {

// The line with each coloured span marked: "K[int] x = N[5];"
std::wstring Marked(const SyntaxColorizer& colorizer, const std::wstring& line, bool inComment = false) {
    // Copies the text between spans unchanged and wraps each span as tag[text], so the spans must
    // be in order and must not overlap. For example, "int x = 5;" gives a Keyword span at 0 of
    // length 3 and a Number span at 8 of length 1, which becomes "K[int] x = N[5];".
    std::vector<Span> spans;
    colorizer.ColourLine(line, inComment, spans);
    std::wstring out;
    int at = 0;
    for (const Span& span : spans) {
        out += line.substr(static_cast<size_t>(at), static_cast<size_t>(span.start - at));
        // Any kind not listed gets P, the tag the preprocessor case expects.
        const wchar_t* tag = span.kind == TokenKind::Keyword ? L"K" : span.kind == TokenKind::Comment ? L"C"
                           : span.kind == TokenKind::String ? L"S" : span.kind == TokenKind::Character ? L"Q"
                           : span.kind == TokenKind::Number ? L"N" : L"P";
        out += std::wstring(tag) + L"[" + line.substr(static_cast<size_t>(span.start), static_cast<size_t>(span.length)) + L"]";
        at = span.start + span.length;
    }
    return out + line.substr(static_cast<size_t>(at));
}

}  // namespace

TEST(SyntaxColorizer, TokensOfEachLanguage) {
    SyntaxColorizer cpp;
    struct Case { std::wstring line; std::wstring expected; };
    const Case cases[] = {
        {L"int x = 5; // five", L"K[int] x = N[5]; C[// five]"},
        {L"  #include <windows.h> // system", L"  P[#include <windows.h> ]C[// system]"},
        {L"s = \"a \\\" b\"; c = 'x';", L"s = S[\"a \\\" b\"]; c = Q['x'];"},
        {L"a /* b */ return 0x1F;", L"a C[/* b */] K[return] N[0x1F];"},
        {L"interface x;", L"interface x;"},  // not a C++ keyword
        {L"main() /* open", L"main() C[/* open]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Marked(cpp, c.line), c.expected);
    EXPECT_EQ(Marked(cpp, L"still */ int", true), L"C[still */] K[int]");

    SyntaxColorizer java;
    java.SetLanguage(Language::Java);
    EXPECT_EQ(Marked(java, L"interface X extends Y"), L"K[interface] X K[extends] Y");
    SyntaxColorizer basic;
    basic.SetLanguage(Language::Basic);
    EXPECT_EQ(Marked(basic, L"Dim s As String ' note"), L"K[Dim] s K[As] K[String] C[' note]");
    EXPECT_EQ(Marked(basic, L"REM all of it"), L"C[REM all of it]");
}

TEST(SyntaxColorizer, BlockCommentStatesFollowEditsAndStayLocal) {
    std::vector<std::wstring> lines(2000, L"int x;");
    lines[10] = L"/* start";
    lines[12] = L"end */";
    SyntaxColorizer colorizer;
    colorizer.Reset(lines);
    EXPECT_TRUE(colorizer.StartsInComment(11));
    EXPECT_TRUE(colorizer.StartsInComment(12));
    EXPECT_FALSE(colorizer.StartsInComment(13));

    // Closing the comment early changes the states of the lines after it, and no more.
    lines[10] = L"/* start */";
    colorizer.Update(lines, 10, 10);
    EXPECT_FALSE(colorizer.StartsInComment(11));
    EXPECT_FALSE(colorizer.StartsInComment(13));
    EXPECT_LT(colorizer.LastUpdateLength(), 10);

    // An edit far from any comment recomputes one or two lines, not the rest of the file.
    lines[1000] = L"long y;";
    colorizer.Update(lines, 1000, 1000);
    EXPECT_LE(colorizer.LastUpdateLength(), 2);

    // Inserted lines get states of their own.
    lines.insert(lines.begin() + 501, {L"/* a", L"b"});
    colorizer.Update(lines, 500, 502);
    EXPECT_TRUE(colorizer.StartsInComment(502));
    EXPECT_TRUE(colorizer.StartsInComment(1500));  // the comment never closes now

    // Lines added at the end of a text whose states are all known are known too.
    lines.insert(lines.end(), {L"*/", L"int z;"});
    colorizer.Update(lines, static_cast<int>(lines.size()) - 3, static_cast<int>(lines.size()) - 1);
    EXPECT_TRUE(colorizer.StartsInComment(static_cast<int>(lines.size()) - 2));
    EXPECT_FALSE(colorizer.StartsInComment(static_cast<int>(lines.size()) - 1));
}

TEST(SyntaxColorizer, StatesComputedOnlyAsFarAsAskedMatchAWholeColouringAfterEdits) {
    std::vector<std::wstring> lines(3000, L"int x; // not /* a comment");
    lines[5] = L"/* open";
    lines[2000] = L"close */ /* and open again";
    SyntaxColorizer lazy;
    // Restart only sizes the store for lines.size() lines; states come later from the lines passed
    // to StartsInComment.
    lazy.Restart(lines.size());
    EXPECT_TRUE(lazy.StartsInComment(lines, 100));  // computed down to line 100 only

    // Each edit replaces line `line` with inserted[0], removes `removed` lines after it and puts
    // the rest of inserted after it, so the new text runs from line to line + inserted.size() - 1,
    // the range given to Update.
    struct Edit {
        const char* what;
        int line;
        int removed;                         // lines after it that go
        std::vector<std::wstring> inserted;  // replaces the line
    };
    const Edit edits[] = {
        {"lines removed", 19, 10, {L"int y;"}},
        {"beyond the known states", 2500, 0, {L"/*", L"x", L"*/"}},
        {"a line more", 5, 0, {L"int y;", L"/* open"}},
        {"the comment closed", 50, 0, {L"*/"}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const auto at = lines.begin() + edit.line;
        *at = edit.inserted[0];
        lines.erase(at + 1, at + 1 + edit.removed);
        lines.insert(lines.begin() + edit.line + 1, edit.inserted.begin() + 1, edit.inserted.end());
        lazy.Update(lines, edit.line, edit.line + static_cast<int>(edit.inserted.size()) - 1);
        SyntaxColorizer whole;
        whole.Reset(lines);
        // Only 200 lines are compared after each edit, so the lazy colorizer computes just a short
        // way; the full comparison after the loop makes it compute every state.
        for (int line = 0; line < 200; ++line)
            ASSERT_EQ(lazy.StartsInComment(lines, line), whole.StartsInComment(line)) << "line " << line;
    }
    SyntaxColorizer whole;
    whole.Reset(lines);
    for (int line = 0; line < static_cast<int>(lines.size()); ++line)
        ASSERT_EQ(lazy.StartsInComment(lines, line), whole.StartsInComment(line)) << "line " << line;
}
