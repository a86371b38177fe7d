// What the writer takes from headers: free functions behind the Windows headers'
// decorations, generic names of "A"/"W" pairs, structures under their typedef names, COM
// interfaces with their bases and methods, and nothing from the C view of an interface.
#include <gtest/gtest.h>

#include <string>

#include "HeaderScanner.h"

using namespace quil::quickhelp;

namespace {

// kinds is indexed by the enum's integer value, so its letters must stay in the same order as
// RecordKind.
std::string Describe(const QuickHelpRecord& r) {
    const char* kinds[] = {"C", "A", "F", "V"};
    return std::string(kinds[int(r.kind)]) + "|" + r.scope + "|" + r.name + "|" + r.type + "|" + r.detail;
}

std::vector<std::string> Described(const std::vector<QuickHelpRecord>& records) {
    std::vector<std::string> out;
    for (const QuickHelpRecord& r : records) out.push_back(Describe(r));
    return out;
}

}  // namespace

TEST(HeaderScanner, FreeFunctionDeclarations) {
    struct Case { const char* source; std::vector<std::string> records; };
    // Calling-convention and import decorations are dropped. WINOLEAPI and STDAPI give HRESULT,
    // and WINOLEAUTAPI_(BSTR) gives BSTR. Parameters are rejoined with single spaces and ", "
    // after each comma, comments inside them are removed, and "(void)" becomes "()". Functions
    // inside extern "C" blocks are kept, a namespace becomes the scope, and an inline body is
    // skipped.
    const Case cases[] = {
        {"WINUSERAPI WINBOOL WINAPI ShowWindow(HWND hWnd,int nCmdShow);",
         {"F||ShowWindow|WINBOOL|(HWND hWnd, int nCmdShow)"}},
        {"WINOLEAUTAPI_(BSTR) SysAllocString(const OLECHAR *);", {"F||SysAllocString|BSTR|(const OLECHAR *)"}},
        {"WINOLEAPI CoInitialize(LPVOID pvReserved);", {"F||CoInitialize|HRESULT|(LPVOID pvReserved)"}},
        {"STDAPI DllCanUnloadNow(void);", {"F||DllCanUnloadNow|HRESULT|()"}},
        {"__declspec(dllimport) int __cdecl Plain(\n   int a,   /* first */\n   int b);",
         {"F||Plain|int|(int a, int b)"}},
        {"extern \"C\" {\nint InC(void);\n}\nnamespace quil {\ninline bool Inline(int x) { return x > 0; }\n}",
         {"F||InC|int|()", "F|quil|Inline|bool|(int x)"}},
        {"QuilApp* QuilGetApp();\nstd::string QuilGuidText(const GUID& guid);",
         {"F||QuilGetApp|QuilApp*|()", "F||QuilGuidText|std::string|(const GUID& guid)"}},
        // Not functions: macro calls, typedefs, variables, pointers to functions, structures.
        {"DECLARE_HANDLE(HWND);\ntypedef int (WINAPI *FARPROC)();\nint x = f(1);\n"
         "WINBOOL (WINAPI *pfn)(int);\nstruct S { int Member(int); };\nC_ASSERT(sizeof(int) == 4);\n"
         "enum E { A = f(2) };\ntemplate <class T> T Max(T a, T b);\nvoid CFoo::Out() {}\n",
         {}},
        {"#define SHOW(x) ShowIt(x)\n// int Commented(int);\n#if 0\n#endif\nint After(void);", {"F||After|int|()"}},
    };
    // Each source is scanned on its own, so records from one case never carry into the next.
    for (const Case& c : cases) EXPECT_EQ(Described(ScanFreeFunctions(c.source)), c.records) << c.source;
}

// More than two thousand characters of comment and a hundred #define lines come before the extern
// "C" block; InBlock must still be found inside it.
TEST(HeaderScanner, ALongCommentBeforeABlockKeepsTheBlockOpen) {
    // The Windows headers open extern "C" after a licence and hundreds of directive lines.
    std::string source = "/*" + std::string(2000, '*') + "*/\n";
    for (int i = 0; i < 100; ++i) source += "#define CONSTANT_" + std::to_string(i) + " " + std::to_string(i) + "\n";
    source += "extern \"C\" {\nWINUSERAPI int WINAPI InBlock(void);\n}\n";
    EXPECT_EQ(Described(ScanFreeFunctions(source)), (std::vector<std::string>{"F||InBlock|int|()"}));
}

// The ansi result must hold exactly four records. Only the last two are checked: the generic
// MessageBox, and the alias that the __MINGW_NAME_AW define of WNDCLASSEX produces.
TEST(HeaderScanner, GenericNamesTakeTheChosenVariant) {
    const char* source =
        "WINUSERAPI int WINAPI MessageBoxA(HWND hWnd,LPCSTR lpText,LPCSTR lpCaption,UINT uType);\n"
        "WINUSERAPI int WINAPI MessageBoxW(HWND hWnd,LPCWSTR lpText,LPCWSTR lpCaption,UINT uType);\n"
        "#define MessageBox __MINGW_NAME_AW(MessageBox)\n"
        "#define WNDCLASSEX __MINGW_NAME_AW(WNDCLASSEX)\n";
    std::vector<std::string> ansi = Described(ScanFreeFunctions(source, CharacterSet::Ansi));
    ASSERT_EQ(ansi.size(), 4u);
    // For Ansi, the generic name copies the parameters of the A variant (LPCSTR); for Wide it
    // copies those of the W variant (LPCWSTR).
    EXPECT_EQ(ansi[2], "F||MessageBox|int|(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)");
    EXPECT_EQ(ansi[3], "A|WNDCLASSEXA|WNDCLASSEX||");
    std::vector<std::string> wide = Described(ScanFreeFunctions(source, CharacterSet::Wide));
    EXPECT_EQ(wide[2], "F||MessageBox|int|(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)");
}

TEST(HeaderScanner, ClassesInterfacesAndTheirMembers) {
    const char* source =
        "typedef struct tagRECT { LONG left; LONG top; } RECT, *LPRECT;\n"
        "MIDL_INTERFACE(\"00020400-0000-0000-C000-000000000046\")\n"
        "IDispatch : public IUnknown {\n"
        "public:\n"
        "    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *pctinfo) = 0;\n"
        "};\n"
        "typedef struct IDispatchVtbl { BEGIN_INTERFACE\n"
        "    HRESULT (STDMETHODCALLTYPE *GetTypeInfoCount)(IDispatch *This, UINT *pctinfo);\n"
        "END_INTERFACE } IDispatchVtbl;\n"
        "interface IDispatch { CONST_VTBL IDispatchVtbl* lpVtbl; };\n"
        "class QuilWindow : public QuilBase {\n"
        "public:\n"
        "    QuilWindow();\n"
        "    virtual ~QuilWindow();\n"
        "    BOOL Show(int how) const;\n"
        "    HWND m_hWnd;\n"
        "private:\n"
        "    void Hidden();\n"
        "    int m_secret;\n"
        "};\n";
    // ExtractQuickHelp goes through WithoutRepeats here, so the expected list holds each record
    // once.
    std::vector<std::string> records = Described(WithoutRepeats(ExtractQuickHelp(source)));
    // The structure is listed under its typedef name RECT, with its members scoped there. The
    // interface keeps its base, and its pure virtual method keeps its HRESULT result without
    // STDMETHODCALLTYPE. The vtable structure and the C view "interface IDispatch" add nothing.
    // The class drops its constructor, destructor and private members but keeps "const" in Show's
    // detail. The LPRECT alias comes last.
    std::vector<std::string> expected = {
        "C||RECT|struct|",
        "A|RECT|tagRECT||",
        "V|RECT|left|LONG|",
        "V|RECT|top|LONG|",
        "C||IDispatch|interface|IUnknown",
        "F|IDispatch|GetTypeInfoCount|HRESULT|(UINT *pctinfo)",
        "C||QuilWindow|class|QuilBase",
        "F|QuilWindow|Show|BOOL|(int how) const",
        "V|QuilWindow|m_hWnd|HWND|",
        "A|tagRECT|LPRECT||",
    };
    EXPECT_EQ(records, expected);
}

TEST(HeaderScanner, TypedefNamesBecomeAliases) {
    // Every declarator of the first typedef becomes an alias, including the NEAR pointer. A
    // function-pointer typedef and an array typedef add nothing.
    const char* source =
        "typedef struct tagRECT { LONG left; } RECT, *PRECT, NEAR *NPRECT;\n"
        "typedef CREATESTRUCTA *LPCREATESTRUCTA;\n"
        "typedef int (*COMPARE)(int, int);\n"
        "typedef int ARRAY[4];\n"
        "__MINGW_TYPEDEF_AW(WNDCLASSEX)\n"
        "WINUSERAPI int WINAPI After(void);\n";
    // The alias from __MINGW_TYPEDEF_AW is expected after After's record, even though it comes
    // first in the source.
    std::vector<std::string> expected = {
        "A|tagRECT|RECT||",         "A|tagRECT|PRECT||",  "A|tagRECT|NPRECT||",
        "A|CREATESTRUCTA|LPCREATESTRUCTA||", "F||After|int|()", "A|WNDCLASSEXA|WNDCLASSEX||",
    };
    EXPECT_EQ(Described(ScanFreeFunctions(source)), expected);
}
