// Class resolution: the library before the project, variables through their type, and the
// scans of the current function with their time limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassResolution.h"

using namespace quil::quickhelp;

namespace {

class RecordingSources : public ClassSources {
public:
    bool LibraryHasClass(std::string_view name) override {
        asked.push_back("library " + std::string(name));
        return name == "QuilWindow" || name == "Shared";
    }
    bool FindProjectClass(std::string_view name) override {
        asked.push_back("project " + std::string(name));
        return name == "CMain" || name == "Shared";
    }
    std::string VariableType(std::string_view name) override {
        asked.push_back("variable " + std::string(name));
        if (name == "frm") return "CMain";
        if (name == "n") return "int";
        if (name == "self") return "self";  // a type named like the variable resolves to nothing, once
        return {};
    }
    std::vector<std::string> asked;
};

std::int64_t Never() { return 0; }

}  // namespace

TEST(ClassResolution, LibraryThenProjectThenVariableType) {
    struct Case { const char* name; const char* result; std::vector<std::string> asked; };
    const Case cases[] = {
        {"QuilWindow", "QuilWindow", {"library QuilWindow"}},
        {"Shared", "Shared", {"library Shared"}},  // the library wins; the project is not asked
        {"CMain", "CMain", {"library CMain", "project CMain"}},
        {"frm", "CMain", {"library frm", "project frm", "variable frm", "library CMain", "project CMain"}},
        {"n", "", {"library n", "project n", "variable n", "library int", "project int"}},
        {"self", "", {"library self", "project self", "variable self"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        RecordingSources sources;
        EXPECT_EQ(ResolveClass(c.name, sources), c.result) << c.name;
        EXPECT_EQ(sources.asked, c.asked) << c.name;
    }
}

TEST(ClassResolution, ClassOfDeclaredType) {
    struct Case { const char* type; const char* cls; };
    for (const Case& c : {Case{"CFoo*", "CFoo"}, Case{"CFoo **", "CFoo"}, Case{"const CFoo*", "CFoo"},
                          Case{"ns::CFoo*", "CFoo"}, Case{"QuilWindow", "QuilWindow"}, Case{"", ""}}) {
        EXPECT_EQ(ClassOfDeclaredType(c.type), c.cls) << c.type;
    }
}

TEST(ClassResolution, LocalVariableTypeIsTheWordBeforeTheFirstWholeWordOccurrence) {
    struct Case { std::vector<std::string_view> lines; const char* name; const char* type; };
    const Case cases[] = {
        {{"void CMain::OnClick(CFoo* pFoo)", "{", "    pFoo->"}, "pFoo", "CFoo"},
        {{"void f()", "{", "    QuilWindow  *wnd = Find();", "    wnd."}, "wnd", "QuilWindow"},
        {{"void f()", "{", "    int pFoo2 = 0;", "    CFoo pFoo;"}, "pFoo", "CFoo"},  // pFoo2 is not pFoo
        {{"void f()", "{", "    x = other;"}, "wnd", ""},
        {{"wnd = 0;"}, "wnd", ""},  // nothing before the name
    };
    for (const Case& c : cases) EXPECT_EQ(TypeOfLocalVariable(c.lines, c.name, Never, 1), c.type) << c.name;
}

TEST(ClassResolution, FunctionScansStopAtTheirDeadline) {
    std::vector<std::string_view> lines(1000, "    int filler = 0;");
    lines.push_back("    CFoo late;");
    lines.push_back("    int lateName = 1;");
    std::int64_t now = 0;
    auto clock = [&] { return now += 1000; };  // each line costs a millisecond
    EXPECT_EQ(TypeOfLocalVariable(lines, "late", clock, kFunctionScanLimit), "");
    now = 0;
    EXPECT_TRUE(LocalNames(lines, "la", clock, kFunctionScanLimit).empty());
    EXPECT_EQ(TypeOfLocalVariable(lines, "late", Never, kFunctionScanLimit), "CFoo");
}

TEST(ClassResolution, LocalNames) {
    std::vector<std::string_view> lines = {
        "void CMain::Draw(HDC hdc, int abc)",
        "    abcdef = 1;",             // the first column of the trimmed line does not count
        "    x = ABC + abc;",          // "ABC" is "abc" again: nothing from this line
        "    y = abc + abcx;",         // "abc" again: not added; one word a line
        "    s = \"abz\"; t = abq;",   // a string does not count
        "    u = \"open",              // ends inside a string: skipped
        "    v = a;",                  // shorter than two characters
    };
    EXPECT_EQ(LocalNames(lines, "AB", Never, 1), (std::vector<std::string>{"abc", "abq"}));
}
