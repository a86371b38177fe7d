// C++ constructs and the class-tree entries they must give.
#include <gtest/gtest.h>

#include "CppParser.h"
#include "TestSupport.h"

namespace quil::classtree {
namespace {

using test::Entries;

// One table row per case: name becomes the test-name suffix, source is the C++ text parsed, and
// expected holds every entry it must give, in the order the entries come out.
struct Construct {
    const char* name;
    const char* source;
    std::vector<std::string> expected;
};

// Lets gtest print a failing parameter by its name alone instead of dumping the whole struct with
// its long source string.
void PrintTo(const Construct& c, std::ostream* os) { *os << c.name; }

// The fixture holds no state. Both the Classes and the Texts tables below are instantiated on it,
// so they share the single test body.
class Constructs : public testing::TestWithParam<Construct> {};

// The source is streamed after the comparison, so a failure shows the exact text that was parsed
// next to the differing entry lists.
TEST_P(Constructs, GiveTheirEntries) {
    const Construct& c = GetParam();
    // Entries is also called with a parsed outline elsewhere; wrapping the literal in std::string
    // selects the form that takes text.
    EXPECT_EQ(Entries(std::string(c.source)), c.expected) << c.source;
}

const Construct kClasses[] = {
    {"ClassWithMembers",
     "class CWelcome : public QuilWindow\n"
     "{\n"
     "public:\n"
     "    CWelcome();\n"
     "    virtual ~CWelcome();\n"
     "    void OnClick(int x, int y);\n"
     "    int m_count, *m_pNext, m_table[10];\n"
     "    static const char* s_name;\n"
     "protected:\n"
     "    bool operator==(const CWelcome& other) const;\n"
     "    operator const char*() const;\n"
     "    CWelcome& operator=(const CWelcome&) = delete;\n"
     "};\n",
     {"1 class CWelcome : QuilWindow", "4 function CWelcome::CWelcome ()", "5 function CWelcome::~CWelcome ()",
      "6 function CWelcome::OnClick (int x, int y)",
      "10 function CWelcome::operator== (const CWelcome& other)",
      "11 function CWelcome::operator const char* ()", "12 function CWelcome::operator= (const CWelcome&)",
      "7 variable CWelcome::m_count int", "7 variable CWelcome::m_pNext int*", "7 variable CWelcome::m_table int",
      "8 variable CWelcome::s_name const char*"}},
    {"StructUnionAndNesting",
     "struct Point { int x; int y; };\n"
     "union Value { int i; double d; };\n"
     "class Outer {\n"
     "    class Inner { int a; };\n"
     "    struct Deep { struct Deeper { char c; } d; };\n"
     "    int after;\n"
     "};\n",
     {"1 struct Point", "1 variable Point::x int", "1 variable Point::y int", "2 union Value",
      "2 variable Value::i int", "2 variable Value::d double", "3 class Outer", "6 variable Outer::after int",
      "4 class Outer::Inner", "4 variable Outer::Inner::a int", "5 struct Outer::Deep",
      "5 variable Outer::Deep::d Deeper", "5 struct Outer::Deep::Deeper", "5 variable Outer::Deep::Deeper::c char"}},
    {"Namespaces",
     "namespace app { namespace ui {\n"
     "class Form { void Show(); };\n"
     "} }\n"
     "namespace a::b { struct Deep {}; }\n"
     "namespace { struct Hidden {}; }\n"
     "inline namespace v2 { struct Versioned {}; }\n",
     {"2 class app::ui::Form", "2 function app::ui::Form::Show ()", "4 struct a::b::Deep", "5 struct Hidden",
      "6 struct v2::Versioned"}},
    {"Templates",
     "template <typename T, int N = (3 > 2)>\n"
     "class Array : public Base<T, N> {\n"
     "public:\n"
     "    template <class U> void Assign(const U& from);\n"
     "    T& operator[](int i) { return items[i]; }\n"
     "    T items[N];\n"
     "};\n"
     "template <> struct Array<bool, 1> { int bits; };\n"
     "std::map<int, std::vector<int>> table, other;\n",
     {"2 class Array : Base<T, N>", "4 function Array::Assign (const U& from)",
      "5 function Array::operator[] (int i)", "6 variable Array::items T", "8 struct Array",
      "8 variable Array::bits int"}},
    {"InlineBodiesAndInitialisers",
     "class Counter {\n"
     "public:\n"
     "    Counter() : m_value{0}, m_name(\"x\") { Reset(); }\n"
     "    int Get() const\n"
     "    {\n"
     "        if (m_value > 0) { return m_value; }\n"
     "        return 0;\n"
     "    }\n"
     "    std::vector<int> m_items{1, 2, 3};\n"
     "    std::function<void(int)> m_callback = [](int v) { Use(v); };\n"
     "    int m_value = 5;\n"
     "};\n",
     {"1 class Counter", "3 function Counter::Counter ()", "4 function Counter::Get ()",
      "9 variable Counter::m_items std::vector<int>", "10 variable Counter::m_callback std::function<void(int)>",
      "11 variable Counter::m_value int"}},
    {"BasesWithAccessAndTemplates",
     "class D : public A, protected virtual B, C<int, char>, private ns::E {};\n"
     "struct S : T {};\n",
     {"1 class D : A, B, C<int, char>, ns::E", "2 struct S : T"}},
    {"TypedefNames",
     "typedef struct tagPOINT { long x; long y; } POINT, *PPOINT;\n"
     "typedef struct { int cx; } SIZE, *PSIZE;\n"
     "struct tagRECT { int left; };\n"
     "typedef struct tagRECT RECT, *LPRECT;\n",
     {"1 struct tagPOINT = POINT", "1 variable tagPOINT::x long", "1 variable tagPOINT::y long", "2 struct SIZE",
      "2 variable SIZE::cx int", "3 struct tagRECT = RECT", "3 variable tagRECT::left int"}},
    {"NamelessUnionsLendTheirMembers",
     "typedef struct _VARIANT_LIKE {\n"
     "    unsigned short vt;\n"
     "    union {\n"
     "        long lVal;\n"
     "        struct { void* pvRecord; void* pRecInfo; } DUMMYSTRUCTNAME;\n"
     "    } DUMMYUNIONNAME;\n"
     "    union { int a; int b; } named;\n"
     "} VARIANT_LIKE;\n",
     {"1 struct _VARIANT_LIKE = VARIANT_LIKE", "2 variable _VARIANT_LIKE::vt unsigned short",
      "4 variable _VARIANT_LIKE::lVal long", "5 variable _VARIANT_LIKE::pvRecord void*",
      "5 variable _VARIANT_LIKE::pRecInfo void*", "7 variable _VARIANT_LIKE::a int",
      "7 variable _VARIANT_LIKE::b int", "7 variable _VARIANT_LIKE::named union"}},
    {"PointersBitfieldsAndEnums",
     "struct Flags {\n"
     "    unsigned int ready : 1, busy : 1;\n"
     "    int : 0;\n"
     "    void (*onDone)(int code);\n"
     "    HRESULT (STDMETHODCALLTYPE *Invoke)(void* This);\n"
     "    int (&ref)[4];\n"
     "    enum Mode { Off, On } mode;\n"
     "    enum class Kind : char { A, B };\n"
     "    char* const name;\n"
     "};\n",
     {"1 struct Flags", "2 variable Flags::ready unsigned int", "2 variable Flags::busy unsigned int",
      "4 variable Flags::onDone void (*)(int code)", "5 variable Flags::Invoke HRESULT (*)(void* This)",
      "6 variable Flags::ref int (&)[4]", "7 variable Flags::mode Mode", "9 variable Flags::name char* const"}},
    {"NotMembers",
     "class Shy {\n"
     "    friend class Other;\n"
     "    friend bool operator==(const Shy&, const Shy&) { return true; }\n"
     "    using Base::Base;\n"
     "    using Size = int;\n"
     "    typedef int Count;\n"
     "    static_assert(sizeof(int) == 4, \"int\");\n"
     "    struct Forward;\n"
     "    int kept;\n"
     "};\n"
     "int global;\n"
     "void Prototype(int);\n",
     {"1 class Shy", "9 variable Shy::kept int"}},
    {"FreeFunctions",
     "static int Helper(int a) { return a; }\n"
     "namespace util {\n"
     "inline std::string Trim(const std::string& s)\n"
     "{\n"
     "    return s;\n"
     "}\n"
     "}\n"
     "int main(int argc, char** argv) { return Helper(argc); }\n"
     "TEST(Suite, Case) { EXPECT_TRUE(true); }\n",
     {"1 function Helper (int a)", "3 function util::Trim (const std::string& s)",
      "8 function main (int argc, char** argv)", "9 function TEST (Suite, Case)"}},
    {"Annotations",
     "struct Buffer {\n"
     "    _Field_size_(count) int* items;\n"
     "    _Success_(return != 0) BOOL Read(_Out_writes_(n) char* to, int n);\n"
     "    DECLSPEC_NOTHROW void Clear() throw();\n"
     "    __declspec(dllexport) int Size() const noexcept;\n"
     "    [[nodiscard]] bool Empty() const;\n"
     "};\n",
     {"1 struct Buffer", "3 function Buffer::Read (_Out_writes_(n) char* to, int n)",
      "4 function Buffer::Clear ()", "5 function Buffer::Size ()", "6 function Buffer::Empty ()",
      "2 variable Buffer::items int*"}},
};
// The name generator turns each row's name into the test-name suffix, so the names must be unique
// within the table and usable as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Classes, Constructs, testing::ValuesIn(kClasses),
                         [](const testing::TestParamInfo<Construct>& info) { return std::string(info.param.name); });

// Cases about the text around declarations rather than the declarations themselves: comments,
// string, char and raw literals, macros with continuations, conditional blocks, mixed indentation,
// and extern "C" wrappers. In each case the braces or declarations hidden inside must not be
// counted, or a branch must be chosen, so that the real classes still get their right lines.
const Construct kTexts[] = {
    {"CommentsAndLiteralsHideBraces",
     "// class NotAClass {\n"
     "/* struct Nor { */\n"
     "class Real {\n"
     "    const char* open = \"{\";\n"
     "    char close = '}';\n"
     "    const char* raw = R\"x(}\n"
     "};)x\";\n"
     "    int after; // }\n"
     "};\n"
     "struct Next {};\n",
     {"3 class Real", "4 variable Real::open const char*", "5 variable Real::close char",
      "6 variable Real::raw const char*", "8 variable Real::after int", "10 struct Next"}},
    {"MacrosAndContinuations",
     "#define BEGIN_CLASS(n) class n {\n"
     "#define LONG_MACRO \\\n"
     "    struct Hidden { int x; };\n"
     "struct Shown { int y; };\n",
     {"4 struct Shown", "4 variable Shown::y int"}},
    {"IfZeroIsSkipped",
     "#if 0\n"
     "class Old {};\n"
     "#else\n"
     "class New {};\n"
     "#endif\n"
     "#if 0\n"
     "class Gone {};\n"
     "#elif 0\n"
     "class AlsoGone {};\n"
     "#elif defined(X)\n"
     "class Kept {};\n"
     "#endif\n",
     {"4 class New", "11 class Kept"}},
    {"BalancedBranchesAreAllRead",
     "class Config {\n"
     "#ifdef _DEBUG\n"
     "    void Dump();\n"
     "#else\n"
     "    void Trace();\n"
     "#endif\n"
     "};\n",
     {"1 class Config", "3 function Config::Dump ()", "5 function Config::Trace ()"}},
    {"BranchesThatOpenBracesAreAlternatives",
     "#ifdef UNICODE\n"
     "void Print(const wchar_t* s) {\n"
     "#else\n"
     "void Print(const char* s) {\n"
     "#endif\n"
     "    puts(s);\n"
     "}\n"
     "class After {};\n",
     {"8 class After", "2 function Print (const wchar_t* s)"}},
    {"BranchesThatSplitAHeadAreAlternatives",
     "#ifdef UNICODE\n"
     "void Print(const wchar_t* s)\n"
     "#else\n"
     "void Print(const char* s)\n"
     "#endif\n"
     "{\n"
     "}\n",
     {"2 function Print (const wchar_t* s)"}},
    {"TabsAndSpacesMixedInOneStruct",
     "    typedef union _AUX {\n"
     "      struct {\n"
     "\tDWORD TagIndex;\n"
     "\tunion {\n"
     "\t  WORD Size;\n"
     "\t} Misc;\n"
     "      } Sym;\n"
     "    } AUX;\n",
     {"1 union _AUX = AUX", "3 variable _AUX::TagIndex DWORD", "5 variable _AUX::Size WORD",
      "6 variable _AUX::Misc union", "7 variable _AUX::Sym struct"}},
    {"GeneratedCodeWithoutIndents",
     "typedef struct tagSTGMEDIUM {\n"
     "DWORD tymed;\n"
     "union {\n"
     "HBITMAP hBitmap;\n"
     "} u;\n"
     "IUnknown *pUnkForRelease;\n"
     "}uSTGMEDIUM;\n",
     {"1 struct tagSTGMEDIUM = uSTGMEDIUM", "2 variable tagSTGMEDIUM::tymed DWORD",
      "4 variable tagSTGMEDIUM::hBitmap HBITMAP", "5 variable tagSTGMEDIUM::u union",
      "6 variable tagSTGMEDIUM::pUnkForRelease IUnknown*"}},
    {"TypedefNamesOnTheLineAfterTheBrace",
     "typedef struct\n"
     "{\n"
     "    ULONG Id;\n"
     "}\n"
     "PCPROPERTY_ITEM, *PPCPROPERTY_ITEM;\n",
     {"1 struct PCPROPERTY_ITEM", "3 variable PCPROPERTY_ITEM::Id ULONG"}},
    {"ExternCBlocks",
     "#ifdef __cplusplus\n"
     "extern \"C\" {\n"
     "#endif\n"
     "typedef struct tagMSG { int message; } MSG;\n"
     "#ifdef __cplusplus\n"
     "}\n"
     "#endif\n"
     "EXTERN_C_START\n"
     "struct Inside { int a; };\n"
     "EXTERN_C_END\n",
     {"4 struct tagMSG = MSG", "4 variable tagMSG::message int", "9 struct Inside", "9 variable Inside::a int"}},
};
// Same fixture and body as the Classes suite; the "Texts" prefix keeps the two tables' test names
// apart.
INSTANTIATE_TEST_SUITE_P(Texts, Constructs, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<Construct>& info) { return std::string(info.param.name); });

// Checks fields that the entry strings leave out, such as access, return type, flags and body
// lines.
TEST(ParsedMembers, KeepAccessFlagsAndReturnTypes) {
    const SourceOutline outline = ParseCppSource(
        "class Shape {\n"
        "    int hidden;\n"
        "public:\n"
        "    virtual double Area() const = 0;\n"
        "    static Shape* Create(const char* kind);\n"
        "protected:\n"
        "    template <class V> void Visit(V& v) {}\n"
        "private slots:\n"
        "    void OnTimer();\n"
        "};\n"
        "struct Plain { int open; };\n");
    // Two classes, Shape and Plain; the member function template adds no class of its own.
    ASSERT_EQ(outline.classes.size(), 2u);
    const ClassEntry& shape = outline.classes[0];
    EXPECT_EQ(shape.kind, ClassKind::Class);
    ASSERT_EQ(shape.variables.size(), 1u);
    EXPECT_EQ(shape.variables[0].access, Access::Private);  // a class starts private
    // Four functions: Area, Create, Visit and the OnTimer under "private slots:". The int member
    // counts as a variable, not a function.
    ASSERT_EQ(shape.functions.size(), 4u);
    const FunctionEntry& area = shape.functions[0];
    EXPECT_EQ(area.access, Access::Public);
    EXPECT_EQ(area.returnType, "double");
    EXPECT_TRUE(area.Has(kVirtual));
    EXPECT_TRUE(area.Has(kPure));
    EXPECT_TRUE(area.Has(kConst));
    // A pure virtual declaration "= 0;" has no body, so no body range exists.
    EXPECT_FALSE(area.body.Exists());
    const FunctionEntry& create = shape.functions[1];
    EXPECT_EQ(create.returnType, "Shape*");
    EXPECT_TRUE(create.Has(kStatic));
    const FunctionEntry& visit = shape.functions[2];
    EXPECT_EQ(visit.access, Access::Protected);
    EXPECT_TRUE(visit.Has(kTemplate));
    EXPECT_TRUE(visit.Has(kInlineBody));
    EXPECT_EQ(visit.body.firstLine, 7);
    EXPECT_EQ(visit.body.lastLine, 7);
    // "private slots:" is read as a private section, so OnTimer is private.
    EXPECT_EQ(shape.functions[3].access, Access::Private);
    EXPECT_EQ(shape.line, 1);
    EXPECT_EQ(shape.endLine, 10);
    EXPECT_EQ(outline.classes[1].variables[0].access, Access::Public);  // a struct starts public
}

// Only the flags differ between these three special members, so each is checked by flag.
TEST(ParsedMembers, ConstructorsAndDestructorsAreMarked) {
    const SourceOutline outline = ParseCppSource(
        "class File {\n"
        "public:\n"
        "    explicit File(const char* path);\n"
        "    ~File();\n"
        "    operator bool() const;\n"
        "};\n");
    const auto& f = outline.classes.at(0).functions;
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(f[0].Has(kConstructor));
    // A constructor has no return type. Even "explicit" must not be taken for one, so the string
    // stays empty.
    EXPECT_TRUE(f[0].returnType.empty());
    EXPECT_TRUE(f[1].Has(kDestructor));
    // The conversion "operator bool" is marked as an operator, not as a function returning bool.
    EXPECT_TRUE(f[2].Has(kOperator));
}

// The detail text joins a parameter list spread over three lines into one, with single spaces
// between the parts.
TEST(ParsedText, DetailKeepsTheParameterListAsWrittenOnOneLine) {
    const SourceOutline outline = ParseCppSource(
        "struct S {\n"
        "    void Draw(int x,   /* left */\n"
        "              int y = 0,\n"
        "              const char* text = \"a, b\");\n"
        "};\n");
    // The block comment is dropped and the runs of spaces collapse. Default values stay, and the
    // comma inside "a, b" does not split a parameter because it is inside a string literal.
    EXPECT_EQ(outline.classes.at(0).functions.at(0).detail, "(int x, int y = 0, const char* text = \"a, b\")");
}

// SourceTextFromBytes turns raw file bytes into the text that ParseCppSource reads.
TEST(SourceText, ByteOrderMarksAndUtf16AreRead) {
    // A leading UTF-8 byte order mark is removed and the rest is passed on unchanged.
    EXPECT_EQ(SourceTextFromBytes("\xEF\xBB\xBF" "class A {};"), "class A {};");
    // The explicit length of 22 is needed because the literal holds NUL bytes, which the const
    // char* constructor would stop at. It counts the 2-byte mark plus 10 two-byte units.
    const std::string utf16le("\xFF\xFE" "c\0l\0a\0s\0s\0 \0\xE9\0{\0}\0;\0", 22);
    // Each little-endian unit becomes UTF-8, so the single non-ASCII unit comes out as two bytes
    // and the NUL high bytes disappear.
    EXPECT_EQ(SourceTextFromBytes(utf16le), "class \xC3\xA9{};");
    // 24 bytes: the 2-byte big-endian mark plus 11 two-byte units for "struct B{};".
    const std::string utf16be("\xFE\xFF\0s\0t\0r\0u\0c\0t\0 \0B\0{\0}\0;", 24);
    EXPECT_EQ(SourceTextFromBytes(utf16be), "struct B{};");
    // Without a mark the bytes come back as they are, and empty input gives empty text.
    EXPECT_EQ(SourceTextFromBytes("plain"), "plain");
    EXPECT_EQ(SourceTextFromBytes(""), "");
}

}  // namespace
}  // namespace quil::classtree
