// Member functions defined out of line are found in the implementation file with their
// lines, and "the function whose body holds a line" is answered for them and the rest.
#include <gtest/gtest.h>

#include "CppParser.h"
#include "TestSupport.h"

namespace quil::classtree {
namespace {

using test::Entries;

// The header fixture gives an ordinary class with a namespace. The implementation fixture has no
// class body, so it gives a "definitions" entry instead, which collects the out-of-line members.
// Its line is the first definition's line, 6, the same line as the s_instances definition. Helper
// has no qualifier, so it stays a free function.
TEST(OutOfLine, TheHeaderDeclaresTheImplementationFileDefines) {
    EXPECT_EQ(Entries(ParseCppSource(test::Fixture("welcome.h"))),
              (std::vector<std::string>{
                  "8 class samples::CWelcome : QuilWindow",
                  "11 function samples::CWelcome::CWelcome ()",
                  "12 function samples::CWelcome::~CWelcome ()",
                  "14 function samples::CWelcome::When_cmdFinishClick ()",
                  "15 function samples::CWelcome::When_txtNameChange (int reason)",
                  "16 function samples::CWelcome::operator== (const CWelcome& other)",
                  "21 function samples::CWelcome::Count ()",
                  "18 variable samples::CWelcome::s_instances int",
                  "23 variable samples::CWelcome::m_name QuilString",
                  "24 variable samples::CWelcome::m_count int",
              }));
    // "using namespace samples;" above the definitions: the one entry gathers them all.
    EXPECT_EQ(Entries(ParseCppSource(test::Fixture("welcome.cpp"))),
              (std::vector<std::string>{
                  "6 definitions CWelcome",
                  "8 function CWelcome::CWelcome ()",
                  "15 function CWelcome::~CWelcome ()",
                  "20 function CWelcome::When_cmdFinishClick ()",
                  "28 function CWelcome::When_txtNameChange (int reason)",
                  "34 function CWelcome::operator== (const CWelcome& other)",
                  "6 variable CWelcome::s_instances int",
                  "36 function Helper ()",
              }));
}

// Looks up the class made from definitions and checks the fields that the entry strings leave out.
TEST(OutOfLine, DefinitionsCarryTheirBodiesAndFlags) {
    const SourceOutline outline = ParseCppSource(test::Fixture("welcome.cpp"));
    const ClassEntry* welcome = outline.FindClass("CWelcome");
    ASSERT_NE(welcome, nullptr);
    // hasBody is false because this entry comes only from qualified definitions, never from a
    // class body.
    EXPECT_FALSE(welcome->hasBody);
    EXPECT_EQ(welcome->line, 6);
    EXPECT_EQ(welcome->endLine, 34);
    const FunctionEntry* ctor = welcome->FindFunction("CWelcome");
    ASSERT_NE(ctor, nullptr);
    EXPECT_TRUE(ctor->Has(kConstructor));
    // An out-of-line definition still gets kConstructor, which comes from its name matching the
    // class, and is marked kOutOfLine as well.
    EXPECT_TRUE(ctor->Has(kOutOfLine));
    EXPECT_EQ(ctor->body.firstLine, 8);
    EXPECT_EQ(ctor->body.lastLine, 13);
    const FunctionEntry* click = welcome->FindFunction("When_cmdFinishClick");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->returnType, "void");
    // nameLine is the line holding the function's name, here 20, which the body range reports next
    // to its lastLine of 26.
    EXPECT_EQ(click->body.nameLine, 20);
    EXPECT_EQ(click->body.lastLine, 26);
    EXPECT_TRUE(welcome->FindFunction("~CWelcome")->Has(kDestructor));
    EXPECT_TRUE(welcome->FindFunction("operator==")->Has(kConst));
    ASSERT_NE(welcome->FindVariable("s_instances"), nullptr);
    // Variable flags are a bit mask, so the out-of-line mark is tested with & rather than Has.
    EXPECT_TRUE(welcome->FindVariable("s_instances")->flags & kOutOfLineVariable);
}

TEST(OutOfLine, QualifiedForms) {
    EXPECT_EQ(Entries(std::string(
                  "namespace app { void CView::Draw() {} }\n"
                  "void app::ui::CPanel::Show(int n) {}\n"
                  "template <class T> T& CArray<T>::At(int i) { return m[i]; }\n"
                  "CArray<int>::~CArray() {}\n"
                  "bool ::Global::Check() const { return true; }\n"
                  "CView& app::CView::operator=(const CView&) { return *this; }\n"
                  "std::string app::CView::Title() const\n"
                  "{ return {}; }\n")),
              (std::vector<std::string>{
                  "1 definitions app::CView",
                  "1 function app::CView::Draw ()",
                  "6 function app::CView::operator= (const CView&)",
                  "7 function app::CView::Title ()",
                  "2 definitions app::ui::CPanel",
                  "2 function app::ui::CPanel::Show (int n)",
                  "3 definitions CArray",
                  "3 function CArray::At (int i)",
                  "4 function CArray::~CArray ()",
                  "5 definitions Global",
                  "5 function Global::Check ()",
              }));
}

// When a class body is already in the file, definitions below it complete its declarations instead
// of making a "definitions" entry.
TEST(OutOfLine, DefinitionsBelowTheClassInOneFileCompleteItsDeclarations) {
    const SourceOutline outline = ParseCppSource(
        "class Local {\n"
        "public:\n"
        "    void Run();\n"
        "    void Run(int times);\n"
        "};\n"
        "\n"
        "void Local::Run()\n"
        "{\n"
        "}\n"
        "void Local::Run(int times) {}\n"
        "void Local::Extra() {}\n");
    ASSERT_EQ(outline.classes.size(), 1u);
    const ClassEntry& local = outline.classes[0];
    // The class keeps hasBody true because its body was parsed; the definitions only add to it.
    EXPECT_TRUE(local.hasBody);
    ASSERT_EQ(local.functions.size(), 3u);
    EXPECT_EQ(local.functions[0].line, 3);
    EXPECT_EQ(local.functions[0].body.nameLine, 7);
    EXPECT_EQ(local.functions[0].body.lastLine, 9);
    // HeadLine gives the definition's head (7) rather than the declaration line (3) when a
    // definition was found.
    EXPECT_EQ(local.functions[0].HeadLine(), 7);
    EXPECT_EQ(local.functions[1].body.nameLine, 10);
    EXPECT_EQ(local.functions[2].name, "Extra");  // defined without a declaration: kept as written
    EXPECT_EQ(local.functions[2].line, 11);
}

// Line numbers are in the comments on the right. The table checks a head line, a body line and a
// closing line of each function, lines with no function, and out-of-range lines.
TEST(FunctionContaining, AnswersForEveryKindOfFunction) {
    const SourceOutline outline = ParseCppSource(
        "class Inline {\n"                    // 1
        "    int Get() const\n"               // 2
        "    {\n"                             // 3
        "        return 1;\n"                 // 4
        "    }\n"                             // 5
        "    int m;\n"                        // 6
        "};\n"                                // 7
        "\n"                                  // 8
        "void CFoo::Run(int a,\n"             // 9
        "               int b)\n"             // 10
        "{\n"                                 // 11
        "    a += b;\n"                       // 12
        "}\n"                                 // 13
        "static int Free() { return 0; }\n"   // 14
        "int a(); int b() { return 2; } int c() { return 3; }\n"  // 15
        "\n");                                // 16
    // function is an empty string when no function may be found at the line; owner is empty for
    // free functions.
    struct Expect {
        int line;
        const char* function;  // empty: none
        const char* owner;
    };
    const Expect expected[] = {
        {1, "", ""},       {2, "Get", "Inline"}, {4, "Get", "Inline"}, {5, "Get", "Inline"}, {6, "", ""},
        {8, "", ""},       {9, "Run", "CFoo"},   {10, "Run", "CFoo"},  {12, "Run", "CFoo"},  {13, "Run", "CFoo"},
        {14, "Free", ""},  {15, "c", ""},        {16, "", ""},         {0, "", ""},          {-5, "", ""},
        {100000, "", ""},
    };
    for (const Expect& e : expected) {
        const FunctionAtLine found = outline.FunctionContaining(e.line);
        // The expectation string is empty when its first character is the terminator, meaning no
        // function should be found.
        if (!*e.function) {
            EXPECT_FALSE(found) << "line " << e.line << " gave " << (found ? found.function->name : "");
            continue;
        }
        ASSERT_TRUE(found) << "line " << e.line;
        EXPECT_EQ(found.function->name, e.function) << "line " << e.line;
        // A free function's owner is null, so it is compared as "".
        EXPECT_EQ(found.owner ? found.owner->name : "", e.owner) << "line " << e.line;
    }
}

TEST(FunctionContaining, ManyFunctionsAreFoundByBinarySearch) {
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "void F" + std::to_string(i) + "()\n{\n    Work();\n}\n";
    const SourceOutline outline = ParseCppSource(text);
    ASSERT_EQ(outline.freeFunctions.size(), 3000u);
    // Every seventh function is checked at each of its four lines, covering the head, the open
    // brace, the body line and the close brace.
    for (int i = 0; i < 3000; i += 7) {
        for (int offset = 0; offset < 4; ++offset) {
            const FunctionAtLine found = outline.FunctionContaining(i * 4 + 1 + offset);
            ASSERT_TRUE(found);
            EXPECT_EQ(found.function->name, "F" + std::to_string(i));
        }
    }
}

}  // namespace
}  // namespace quil::classtree
