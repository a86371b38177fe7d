// Unknown macros, broken syntax and half-typed code cost at most the declaration they are
// in: what follows is still found.
#include <gtest/gtest.h>

#include "CppParser.h"
#include "TestSupport.h"

namespace quil::classtree {
namespace {

using test::ClassNames;
using test::Entries;

// Same shape as Construct, kept as a separate type so that this suite has its own parameter type
// and printer.
struct Fault {
    const char* name;
    const char* source;
    std::vector<std::string> expected;  // all entries
};

// Prints only the case name when a recovery case fails.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class Faults : public testing::TestWithParam<Fault> {};

// Each fault case must still give every entry listed, including those after the broken part.
TEST_P(Faults, LeaveTheRestOfTheFile) {
    const Fault& f = GetParam();
    EXPECT_EQ(Entries(std::string(f.source)), f.expected) << f.source;
}

const Fault kFaults[] = {
    {"MacroWithoutSemicolonInClass",
     "class CMyView : public CView {\n"
     "    DECLARE_DYNCREATE(CMyView)\n"
     "    DECLARE_MESSAGE_MAP()\n"
     "public:\n"
     "    void OnDraw(CDC* pDC);\n"
     "    int m_zoom;\n"
     "};\n",
     {"1 class CMyView : CView", "5 function CMyView::OnDraw (CDC* pDC)", "6 variable CMyView::m_zoom int"}},
    {"MacroBlocksAtFileScope",
     "IMPLEMENT_DYNCREATE(CMyView, CView)\n"
     "BEGIN_MESSAGE_MAP(CMyView, CView)\n"
     "    ON_WM_PAINT()\n"
     "    ON_COMMAND(ID_ZOOM, &CMyView::OnZoom)\n"
     "END_MESSAGE_MAP()\n"
     "void CMyView::OnZoom()\n"
     "{\n"
     "}\n"
     "class After { int a; };\n",
     {"6 definitions CMyView", "6 function CMyView::OnZoom ()", "9 class After", "9 variable After::a int"}},
    {"UnknownDecorationMacros",
     "class MYLIB_API Exported { int a; };\n"
     "MYLIB_ALIGN(8) struct Aligned { int b; };\n"
     "struct Q_DECL_EXPORT Widget : QObject {\n"
     "    Q_OBJECT\n"
     "public:\n"
     "    void show();\n"
     "};\n",
     {"1 class Exported", "1 variable Exported::a int", "2 struct Aligned", "2 variable Aligned::b int",
      "3 struct Widget : QObject", "6 function Widget::show ()"}},
    {"UnbalancedParenthesis",
     "struct Broken {\n"
     "    void f(int a;\n"
     "    int kept;\n"
     "};\n"
     "struct After { int b; };\n",
     {"1 struct Broken", "3 variable Broken::kept int", "5 struct After", "5 variable After::b int"}},
    {"ParenthesisNeverClosedBeforeANewClass",
     "void Call(int a,\n"
     "class Next {\n"
     "    int n;\n"
     "};\n",
     {"2 class Next", "3 variable Next::n int"}},
    {"MissingSemicolonAfterMember",
     "class Typing {\n"
     "    int x\n"
     "    int y;\n"
     "    void f()\n"
     "    virtual void g();\n"
     "};\n",
     {"1 class Typing", "4 function Typing::f ()", "5 function Typing::g ()", "2 variable Typing::x int",
      "3 variable Typing::y int"}},
    {"ClassLeftOpenWhileTyping",
     "class Started {\n"
     "    int half;\n"
     "\n"
     "class Complete {\n"
     "    int whole;\n"
     "};\n",
     {"1 class Started", "2 variable Started::half int", "4 class Complete", "5 variable Complete::whole int"}},
    {"MissingSemicolonAfterClass",
     "struct A { int a; }\n"
     "struct B { int b; };\n",
     {"1 struct A", "1 variable A::a int", "2 struct B", "2 variable B::b int"}},
    {"FunctionBodyLeftOpen",
     "void First()\n"
     "{\n"
     "    if (x) {\n"
     "        Work();\n"
     "}\n"
     "\n"
     "void CSecond::Run(int n)\n"
     "{\n"
     "    n++;\n"
     "}\n",
     {"7 definitions CSecond", "7 function CSecond::Run (int n)", "1 function First ()"}},
    {"FunctionBodyLeftOpenBeforeAnotherFunction",
     "void First() {\n"
     "    Work();\n"
     "\n"
     "void Second(int n) {\n"
     "    n++;\n"
     "}\n"
     "struct After {};\n",
     {"7 struct After", "1 function First ()", "4 function Second (int n)"}},
    {"StrayClosingBraces",
     "}\n"
     "};\n"
     "class Fine { int f; };\n",
     {"3 class Fine", "3 variable Fine::f int"}},
    {"UnterminatedLiterals",
     "const char* s = \"never closed;\n"
     "char c = 'x;\n"
     "class Fine { int f; };\n",
     {"3 class Fine", "3 variable Fine::f int"}},
    {"GarbageAndControlBytes",
     "@@ $$ ` \x01\x02 ))) ]]] ::: ->\n"
     "class Fine { int f; };\n",
     {"2 class Fine", "2 variable Fine::f int"}},
    {"UnterminatedConditional",
     "#ifdef NEVER_CLOSED\n"
     "class Inside { int i; };\n",
     {"2 class Inside", "2 variable Inside::i int"}},
    {"DirectivesWithoutTheirIf",
     "#else\n"
     "#endif\n"
     "#endif\n"
     "class Fine {};\n",
     {"4 class Fine"}},
};
// The "Recovery" prefix and each fault's name form the test names.
INSTANTIATE_TEST_SUITE_P(Recovery, Faults, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(Recovery, MidlInterfaceDoesNotSwallowTheRestOfTheFile) {
    // A tagger not told about MIDL_INTERFACE reads "MIDL_INTERFACE(...) IFoo : public IUnknown"
    // as a function and loses everything below it.
    const SourceOutline outline = ParseCppSource(
        "MIDL_INTERFACE(\"00000000-0000-0000-C000-000000000046\")\n"
        "IFirst : public IUnknown\n"
        "{\n"
        "    virtual HRESULT STDMETHODCALLTYPE One(void) = 0;\n"
        "};\n"
        "class CImpl : public IFirst\n"
        "{\n"
        "    HRESULT STDMETHODCALLTYPE One(void);\n"
        "};\n");
    // Both interfaces must come out by name, the MIDL one as IFirst; the macro's argument must not
    // be taken as the class name.
    EXPECT_EQ(ClassNames(outline), (std::vector<std::string>{"IFirst", "CImpl"}));
}

TEST(Recovery, EveryPrefixOfAFileParses) {
    // While the user types, the parser sees every prefix of the file; none may fail or
    // lose the classes that are already complete.
    const std::string text =
        "namespace app {\n"
        "class CWelcome : public QuilWindow {\n"
        "public:\n"
        "    CWelcome() : m_count{0} {}\n"
        "    void OnClick(int x, int y);\n"
        "    int m_count;\n"
        "};\n"
        "}\n"
        "void app::CWelcome::OnClick(int x, int y)\n"
        "{\n"
        "    m_count += x + y;\n"
        "}\n";
    // The offset just past the first "};", which closes CWelcome. From this prefix length on, the
    // class must be present.
    const std::size_t classEnd = text.find("};") + 2;
    // Runs from the empty prefix to the whole text. Shorter prefixes are only required to parse;
    // the checks apply once the class is complete.
    for (std::size_t length = 0; length <= text.size(); ++length) {
        const SourceOutline outline = ParseCppSource(std::string_view(text).substr(0, length));
        if (length >= classEnd) {
            ASSERT_FALSE(outline.classes.empty()) << length;
            EXPECT_EQ(outline.classes[0].QualifiedName(), "app::CWelcome") << length;
            // Exactly two functions, the inline constructor and OnClick. The qualified OnClick
            // definition below must complete the declaration rather than add a third.
            EXPECT_EQ(outline.classes[0].functions.size(), 2u) << length;
        }
    }
}

TEST(Recovery, DeepNestingAndLongInputsStayLinear) {
    // 200000 unmatched-looking open braces nest Inner deeply before they are closed again; only
    // the last class is checked afterward.
    std::string deep(200000, '{');
    deep += "class Inner { int x; };";
    deep += std::string(200000, '}');
    deep += "\nclass Last {};\n";
    const SourceOutline outline = ParseCppSource(deep);
    EXPECT_EQ(outline.classes.back().name, "Last");

    // 100000 parentheses that are never closed must not hide the class on the next line.
    std::string parens(100000, '(');
    parens += "\nclass AfterParens {};\n";
    EXPECT_EQ(ClassNames(ParseCppSource(parens)), (std::vector<std::string>{"AfterParens"}));

    std::string conditionals;
    // 50000 "#if A" directives that are never closed; the class inside them must still be read.
    for (int i = 0; i < 50000; ++i) conditionals += "#if A\n";
    conditionals += "class Nested {};\n";
    EXPECT_EQ(ClassNames(ParseCppSource(conditionals)), (std::vector<std::string>{"Nested"}));
}

}  // namespace
}  // namespace quil::classtree
