// A COM header in the style of the Windows headers gives its interfaces and methods.
#include <gtest/gtest.h>

#include "CppParser.h"
#include "OutlineDump.h"
#include "TestSupport.h"

namespace quil::classtree {
namespace {

// Compares the full dump of the fixture, with details, byte for byte against a stored expected
// text.
TEST(ComHeader, MatchesItsExpectedOutline) {
    const std::string source = test::Fixture("comstyle.h");
    // An empty fixture fails here, with the fixture path shown, before the comparison runs.
    ASSERT_FALSE(source.empty()) << test::FixturePath("comstyle.h");
    std::string dump;
    AppendOutlineDump(dump, {}, ParseCppSource(source), DumpDetail::With);
    EXPECT_EQ(dump, test::Fixture("comstyle.expected"));
}

TEST(ComHeader, MethodsArePureVirtualWithTheirReturnTypes) {
    const SourceOutline outline = ParseCppSource(test::Fixture("comstyle.h"));
    const ClassEntry* painter = outline.FindClass("IPainter");
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->kind, ClassKind::Interface);
    ASSERT_EQ(painter->bases.size(), 1u);
    EXPECT_EQ(painter->bases[0].name, "IUnknown");
    EXPECT_EQ(painter->bases[0].access, Access::Public);
    // The five methods are QueryInterface, AddRef, Release, Paint and Name in source order, which
    // the indexes below rely on.
    ASSERT_EQ(painter->functions.size(), 5u);
    for (const FunctionEntry& f : painter->functions) {
        EXPECT_TRUE(f.Has(kVirtual)) << f.name;
        EXPECT_TRUE(f.Has(kPure)) << f.name;
        EXPECT_EQ(f.access, Access::Public) << f.name;
    }
    EXPECT_EQ(painter->functions[0].returnType, "HRESULT");
    EXPECT_EQ(painter->functions[1].returnType, "ULONG");
    // Name comes from STDMETHOD_(const char *, Name), so its return type is the macro's first
    // argument with its spaces kept.
    EXPECT_EQ(painter->functions[4].returnType, "const char *");

    const ClassEntry* greeter = outline.FindClass("IGreeter");
    ASSERT_NE(greeter, nullptr);
    // The expected line is the one naming IGreeter after MIDL_INTERFACE, so neither forward
    // declaration counts as the class.
    EXPECT_EQ(greeter->line, 31);  // the C++ form comes first; the C form follows it
    // Only Greet and get_Count from the C++ form are counted; the C vtable's three pointers are
    // not added.
    ASSERT_EQ(greeter->functions.size(), 2u);
    EXPECT_EQ(greeter->functions[0].returnType, "HRESULT");
    EXPECT_TRUE(greeter->functions[0].Has(kPure));
}

TEST(ComHeader, EachWindowsIdiomOnItsOwn) {
    struct Case {
        const char* source;
        const char* className;
        const char* member;
        const char* detail;
    };
    // Each case pairs a source with the expected class, member and parameter detail: THIS_ and
    // THIS drop out, (void) stays, and far is removed, so (int far *p) gives (int *p).
    const Case cases[] = {
        {"MIDL_INTERFACE(\"0\") IA : public IUnknown { virtual HRESULT STDMETHODCALLTYPE M(int a) = 0; };", "IA", "M",
         "(int a)"},
        {"DECLARE_INTERFACE_(IB, IUnknown) { STDMETHOD(M)(THIS_ LONG n) PURE; };", "IB", "M", "(LONG n)"},
        {"DECLARE_INTERFACE_IID_(IC, IUnknown, \"guid\") { STDMETHOD_(BOOL, M)(THIS) PURE; };", "IC", "M", "()"},
        {"DECLARE_INTERFACE(ID) { STDMETHOD(M)(THIS) PURE; };", "ID", "M", "()"},
        {"interface IE : IUnknown { BEGIN_INTERFACE STDMETHOD(M)(void) PURE; END_INTERFACE };", "IE", "M", "(void)"},
        {"struct DECLSPEC_UUID(\"x\") DECLSPEC_NOVTABLE IF : public IUnknown { STDMETHODIMP M(); };", "IF", "M", "()"},
        {"class __declspec(uuid(\"x\")) CG { STDMETHODIMP_(ULONG) M(); };", "CG", "M", "()"},
        {"typedef struct tagH { int WINAPI M(int); } H, *PH;", "H", "M", "(int)"},
        {"EXTERN_C struct SI { void __stdcall M(int far *p); };", "SI", "M", "(int *p)"},
        {"__interface IJ { HRESULT __cdecl M(); };", "IJ", "M", "()"},
    };
    // Each case is parsed on its own, and the typedef case is looked up by its typedef name H.
    for (const Case& c : cases) {
        const SourceOutline outline = ParseCppSource(c.source);
        const ClassEntry* found = outline.FindClass(c.className);
        ASSERT_NE(found, nullptr) << c.source;
        const FunctionEntry* member = found->FindFunction(c.member);
        ASSERT_NE(member, nullptr) << c.source;
        EXPECT_EQ(member->detail, c.detail) << c.source;
    }
}

}  // namespace
}  // namespace quil::classtree
