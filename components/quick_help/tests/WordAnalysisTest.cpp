// The word rules of quick help as tables: break characters, strings left out, and what the
// text before the cursor asks for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ClassResolution.h"
#include "WordAnalysis.h"

using namespace quil::quickhelp;

namespace {

// A small world: two library classes, one project class, and variables of each.
class FakeSources : public ClassSources {
public:
    bool LibraryHasClass(std::string_view name) override { return library.count(std::string(name)) > 0; }
    bool FindProjectClass(std::string_view name) override { return project.count(std::string(name)) > 0; }
    std::string VariableType(std::string_view name) override {
        if (name == "wnd" || name == "m_pWnd") return "QuilWindow";
        if (name == "frm") return "CMain";
        if (name == "count") return "int";
        return {};
    }
    std::set<std::string> library{"QuilWindow", "RECT"};
    std::set<std::string> project{"CMain"};
};

}  // namespace

TEST(WordAnalysis, BreakCharactersAreExactlyTheTwentySix) {
    const std::string breaks = " ,+=-*/\\.&!?:{}[];()><|#%^";
    int count = 0;
    for (int c = 0; c < 256; ++c) {
        bool expected = breaks.find(char(c)) != std::string::npos && c != 0;
        EXPECT_EQ(IsBreakCharacter(char(c)), expected) << "character code " << c;
        count += IsBreakCharacter(char(c));
    }
    EXPECT_EQ(count, 26);
    for (char c : std::string("\t\"'_~@$aZ0")) EXPECT_FALSE(IsBreakCharacter(c)) << c;
}

TEST(WordAnalysis, LastBreakIsOneBasedAndZeroWhenNone) {
    struct Case { const char* text; std::size_t position; };
    for (const Case& c : {Case{"", 0}, Case{"word", 0}, Case{"a.b", 2}, Case{"x->y", 3}, Case{"f(a, b", 5},
                          Case{"end.", 4}, Case{"tab\there", 0}}) {
        EXPECT_EQ(LastBreak(c.text), c.position) << c.text;
    }
}

TEST(WordAnalysis, RemoveStrings) {
    struct Case { const char* text; const char* kept; bool outside; };
    const Case cases[] = {
        {"a = \"text\" + b", "a =  + b", true},
        {"s = 'x'; t", "s = ; t", true},
        {"f(\"open", "f(", false},
        {"\"a'b\" c", "b", false},  // an apostrophe closes a string opened by a quote
        {"\"say \\\"hi\\\"\" x", " x", true},  // escaped quotes stay inside the string
        {"a \\n b", "a \\ b", true},           // outside strings the backslash stays, the next character goes
        {"", "", true},
    };
    for (const Case& c : cases) {
        StringsRemoved r = RemoveStrings(c.text);
        EXPECT_EQ(r.text, c.kept) << c.text;
        EXPECT_EQ(r.endsOutsideString, c.outside) << c.text;
    }
}

TEST(WordAnalysis, ClassifyHead) {
    struct Case { const char* head; WordMode mode; const char* object; const char* word; };
    const Case cases[] = {
        {"wnd.", WordMode::Members, "wnd", ""},
        {"  p->", WordMode::Members, "p", ""},
        {"QuilWindow::", WordMode::Members, "QuilWindow", ""},
        {"a.b.", WordMode::Members, "b", ""},
        {"x = wnd.Sh", WordMode::MemberWord, "wnd", "Sh"},
        {"p->Get", WordMode::MemberWord, "p", "Get"},
        {"CMain::On", WordMode::MemberWord, "CMain", "On"},
        {"int x = Sho", WordMode::Word, "", "Sho"},
        {"a > b", WordMode::Word, "", "b"},   // ">" alone is no operator
        {"a - b", WordMode::Word, "", "b"},
        {"ShowWindow", WordMode::Word, "", "ShowWindow"},
        {"x:y", WordMode::Word, "", "y"},
    };
    for (const Case& c : cases) {
        HeadShape s = ClassifyHead(c.head);
        EXPECT_EQ(s.mode, c.mode) << c.head;
        EXPECT_EQ(s.object, c.object) << c.head;
        EXPECT_EQ(s.word, c.word) << c.head;
    }
}

TEST(WordAnalysis, TextBeforeTheCursorGivesModeClassAndFilter) {
    struct Case {
        const char* line;
        int column;  // 0: the line's end
        WordMode mode;
        const char* className;
        const char* filter;
        const char* typed;
    };
    const Case cases[] = {
        {"    wnd.", 0, WordMode::Members, "QuilWindow", "", ""},
        {"    m_pWnd->Sh", 0, WordMode::MemberWord, "QuilWindow", "Sh", "Sh"},
        {"    frm.On", 0, WordMode::MemberWord, "CMain", "On", "On"},          // a project class
        {"    QuilWindow::", 0, WordMode::Members, "QuilWindow", "", ""},      // a class named directly
        {"    RECT::le", 0, WordMode::MemberWord, "RECT", "le", "le"},
        {"    Sho", 0, WordMode::Word, "", "Sho", "Sho"},                      // a word on its own
        {"    QuilWindow", 0, WordMode::Word, "QuilWindow", "", "QuilWindow"},  // the whole head is a class
        {"    x = ShowWi(", 15, WordMode::Word, "", "ShowWi", "ShowWi"},       // filter stops at "("
        {"    Shdow(1);", 7, WordMode::Word, "", "Shdow", "Sh"},               // the whole word at the cursor
        {"    wnd.Sh = 1;", 11, WordMode::MemberWord, "QuilWindow", "Sh", "Sh"},
        {"    wnd.Shxy + 1", 11, WordMode::MemberWord, "QuilWindow", "Shxy", "Sh"},
    };
    for (const Case& c : cases) {
        FakeSources sources;
        std::string line = c.line;
        int column = c.column ? c.column : int(line.size()) + 1;
        WordInfo info = AnalyseWord(line, column, sources);
        EXPECT_EQ(info.mode, c.mode) << c.line;
        EXPECT_EQ(info.className, c.className) << c.line;
        EXPECT_EQ(info.filter, c.filter) << c.line;
        EXPECT_EQ(info.typed, c.typed) << c.line;
    }
}

TEST(WordAnalysis, NothingToAnalyse) {
    const char* lines[] = {
        "",                       // empty head
        "    s = \"wnd.",         // inside a string
        "    count.",             // a variable of no class
        "    unknown->",          // an unknown object
        "    nobody->Sh",         // mode 2 needs a class
        "    f().",               // no word before the operator
        "    x = 1 + ",           // nothing typed, no class
    };
    for (const char* line : lines) {
        FakeSources sources;
        std::string text = line;
        WordInfo info = AnalyseWord(text, int(text.size()) + 1, sources);
        EXPECT_EQ(info.mode, WordMode::None) << line;
        EXPECT_TRUE(info.className.empty() && info.filter.empty()) << line;
    }
    FakeSources sources;
    EXPECT_EQ(AnalyseWord("wnd.", 1, sources).mode, WordMode::None) << "cursor at column 1: empty head";
    EXPECT_EQ(AnalyseWord("wnd.", 0, sources).mode, WordMode::None) << "no column";
}

TEST(WordAnalysis, ColumnPastTheLineEndReadsTheWholeLine) {
    FakeSources sources;
    WordInfo info = AnalyseWord("wnd.", 40, sources);
    EXPECT_EQ(info.mode, WordMode::Members);
    EXPECT_EQ(info.className, "QuilWindow");
}
