// The parameter tip's call rules and what completion writes into the line.
#include <gtest/gtest.h>

#include "CallText.h"

using namespace quil::quickhelp;

TEST(CallText, FindFunction) {
    struct Case { const char* head; const char* name; };
    // Each head is the line up to the cursor, and the expected name is the innermost call still
    // open there. In "f(g(1), " the call to g has closed, so f is expected. In "f(g(1, " it has
    // not, so g is expected. An empty name means "(" has no name before it or ")" outnumbers "(".
    const Case cases[] = {
        {"ShowWindow(", "ShowWindow"},
        {"  x = ShowWindow (hwnd, ", "ShowWindow"},
        {"f(g(1), ", "f"},
        {"f(g(1, ", "g"},
        {"wnd->Move(x", "Move"},
        {"f(a)", "__"},
        {"x = 1;", "__"},
        {"f(\"(\", ", "f"},       // parentheses in strings do not count
        {"f(\"open", "_s"},
        {"a) + (", ""},           // "(" with no name before it
        {"g(a))", ""},            // more ")" than "("
    };
    for (const Case& c : cases) EXPECT_EQ(FindFunction(c.head), c.name) << c.head;
}

TEST(CallText, CountParams) {
    struct Case { const char* text; const char* name; int commas; };
    // Only commas at the named call's own depth count. In "f(a, g(b, c), " the two commas inside
    // g(...) are skipped, giving 2. Commas in quotes, braces and brackets are skipped the same
    // way. -1 is expected when the text ends inside a string, when the open call is not the given
    // name, or when there is no "(" at all.
    const Case cases[] = {
        {"ShowWindow(", "ShowWindow", 0},
        {"ShowWindow(hwnd, ", "ShowWindow", 1},
        {"f(a, g(b, c), ", "f", 2},
        {"f(a, \"x, y\", ", "f", 2},
        {"f('\\'', b", "f", 1},
        {"f({1, 2}, x[i, j], ", "f", 2},
        {"f(a), g(b, c", "f", 0},   // commas after the call closed are not its parameters
        {"f(\"open, ", "f", -1},
        {"g(a, b", "f", -1},
        {"f", "f", -1},
        {"", "", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CountParams(c.text, c.name), c.commas) << c.text;
}

TEST(CallText, CompletionText) {
    struct Case { const char* entry; const char* typed; const char* text; };
    // Only the bare name is written: the class up to "::", any return type, the "struct" keyword
    // and the parameter list are dropped. When the typed text matches the class part instead, as
    // "Quil" against "QuilWindow::Show()", the class name is returned.
    const Case cases[] = {
        {"QuilWindow::Show(BOOL show)", "", "Show"},
        {"QuilWindow::Show(BOOL show)", "sh", "Show"},
        {"LONG RECT::left", "", "left"},
        {"const char* QuilString::c_str", "c_", "c_str"},
        {"struct RECT", "RE", "RECT"},
        {"ShowWindow(HWND hWnd, int nCmdShow)", "Sho", "ShowWindow"},
        {"CMain::OnClick (int x)", "", "OnClick"},  // a project entry with a space before "("
        {"localName", "lo", "localName"},
        {"QuilWindow::Show()", "Quil", "QuilWindow"},  // typed names the class, not the member
    };
    for (const Case& c : cases) EXPECT_EQ(CompletionText(c.entry, c.typed), c.text) << c.entry;
}

TEST(CallText, ReplaceCurrentWord) {
    struct Case { const char* line; int column; const char* typed; const char* entry; const char* result; int newColumn; };
    // Columns count from 1, so "    wnd.Sh" (10 characters) has its cursor at 11. The typed word
    // and any word characters after the cursor are replaced, so "Shxx" becomes "Show", while ";"
    // is kept. The new column lands just after the name: the word starts at 9 and Show has 4
    // letters, giving 13. Likewise "sho" starts at 5 and ShowWindow has 10 letters, giving 15.
    const Case cases[] = {
        {"    wnd.Sh", 11, "Sh", "QuilWindow::Show(BOOL show)", "    wnd.Show", 13},
        {"    wnd.", 9, "", "QuilWindow::Show(BOOL show)", "    wnd.Show", 13},
        {"    wnd.;  // note", 9, "", "QuilWindow::Show()", "    wnd.Show;  // note", 13},
        {"    wnd.Shxx(1);", 11, "Sh", "QuilWindow::Show()", "    wnd.Show(1);", 13},
        {"    sho", 8, "sho", "ShowWindow(HWND, int)", "    ShowWindow", 15},
    };
    for (const Case& c : cases) {
        ReplacedLine r = ReplaceCurrentWord(c.line, c.column, c.typed, c.entry);
        EXPECT_EQ(r.line, c.result) << c.line;
        EXPECT_EQ(r.column, c.newColumn) << c.line;
    }
}
