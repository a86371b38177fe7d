// The parameter tip's text, its wrapping and its bold parameter.
#include <gtest/gtest.h>

#include "TipLayout.h"

using namespace quil::quickhelp;

namespace {

// One width unit a character.
int Characters(std::string_view text) {
    // Makes every width a count of characters, so the wrap widths below can be checked by
    // counting.
    return int(text.size());
}

// "[bold]" marks the bold pieces; lines joined by "|".
std::string Render(const std::vector<TipLine>& lines) {
    // Bold pieces are shown as "[text]", and lines are joined with "|", so a whole layout compares
    // as one string.
    std::string out;
    for (const TipLine& line : lines) {
        if (!out.empty()) out += "|";
        for (const TipPiece& p : line) out += p.bold ? "[" + p.text + "]" : p.text;
    }
    return out;
}

}  // namespace

TEST(TipLayout, TipText) {
    struct Case { const char* declaration; const char* name; const char* text; };
    const Case cases[] = {
        {"void QuilWindow::Show(BOOL show) const", "Show", "Show(BOOL show) const"},
        {"HRESULT IUnknown::QueryInterface (REFIID riid,\tvoid** ppv)", "QueryInterface",
         "QueryInterface (REFIID riid, void** ppv)"},
        {"std::string QuilGuidText(const GUID& guid)", "QuilGuidText", "std::string QuilGuidText(const GUID& guid)"},
        {"WINBOOL ShowWindow(HWND hWnd, int nCmdShow)", "ShowWindow", "WINBOOL ShowWindow(HWND hWnd, int nCmdShow)"},
        {"ns::Type ns::Make(ns::Arg a)", "Make", "Make(ns::Arg a)"},
    };
    // When the name is qualified with "X::", the tip starts at the name and drops the return type
    // and qualifier, so "ns::Type ns::Make(ns::Arg a)" gives "Make(ns::Arg a)". An unqualified
    // declaration is kept whole, and a tab becomes a space.
    for (const Case& c : cases) EXPECT_EQ(TipText(c.declaration, c.name), c.text) << c.declaration;
}

TEST(TipLayout, WrapsAfterCommasIntoAtMostTenLines) {
    // Breaks come only after commas, and a piece is never cut. At width 25 the 35-character first
    // piece "HWND CreateWindowExA(DWORD exStyle," stays on one line, and each later line starts
    // with the space that followed its comma.
    std::vector<std::string> lines = WrapTip("HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR name)", 25,
                                             Characters);
    EXPECT_EQ(lines, (std::vector<std::string>{"HWND CreateWindowExA(DWORD exStyle,", " LPCSTR className,",
                                                " LPCSTR name)"}));
    EXPECT_EQ(WrapTip("Short(int a, int b)", 40, Characters).size(), 1u);
    // With no comma there is nowhere to break, so the line count is one whatever the width.
    EXPECT_EQ(WrapTip("NoCommasAtAllInThisVeryLongDeclarationText()", 10, Characters).size(), 1u);
    std::string many = "F(";
    for (int i = 0; i < 30; ++i) many += "int parameter" + std::to_string(i) + ", ";
    many += "int last)";
    std::vector<std::string> wrapped = WrapTip(many, 20, Characters);
    // Thirty-one parameters at width 20 would need more lines than kMaxTipLines. The count stops
    // there and the last line holds the rest, as the joined text shows.
    EXPECT_EQ(wrapped.size(), kMaxTipLines);
    std::string joined;
    for (const std::string& l : wrapped) joined += l;
    EXPECT_EQ(joined, many) << "wrapping loses nothing";
}

TEST(TipLayout, CurrentParameterIsBoldAcrossLines) {
    struct Case { std::vector<std::string> lines; int parameter; const char* rendered; };
    const Case cases[] = {
        {{"Move(int x, int y)"}, 1, "Move([int x,] int y)"},
        {{"Move(int x, int y)"}, 2, "Move(int x,[ int y])"},
        {{"Move(int x, int y)"}, 3, "Move(int x, int y)"},
        {{"Run()"}, 1, "Run()"},
        {{"Sort(int* a, int (*less)(int, int), int n)"}, 2, "Sort(int* a,[ int (*less)(int, int),] int n)"},
        {{"Map(std::map<int, int> m, int k)"}, 2, "Map(std::map<int, int> m,[ int k])"},
        {{"HWND Create(DWORD style,", "  LPCSTR className,", " LPCSTR name)"}, 2,
         "HWND Create(DWORD style,|[LPCSTR className,]|LPCSTR name)"},
        {{"HWND Create(DWORD style,", " LPCSTR className, int x,", " LPCSTR name)"}, 3,
         "HWND Create(DWORD style,|LPCSTR className,[ int x,]|LPCSTR name)"},
        {{"No parameter list"}, 1, "No parameter list"},
    };
    // Parameters count from 1. The bold piece runs from just after the previous comma to its own
    // comma, and commas inside parentheses or angle brackets do not split it. A wrapped line loses
    // its leading blanks. A number past the last parameter, an empty list or text with no '('
    // gives no bold.
    for (const Case& c : cases) EXPECT_EQ(Render(TipPieces(c.lines, c.parameter)), c.rendered) << c.lines[0];
}
