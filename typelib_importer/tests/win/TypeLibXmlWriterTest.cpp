// The description of a library, read back with the system's XML parser and compared with
// what the library itself answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "TypeLibXmlWriter.h"
#include "TypeLibraryBrowser.h"
#include "XmlTextRules.h"
#include "TypeforgeTestSupport.h"

namespace typeforge {
namespace {

using test::XmlQuery;
using Names = std::vector<std::wstring>;

// The Thing and Other classes of the test library. The two differ only in their last byte.
const CLSID kThing = {0x7c1d2e30, 0x5a61, 0x4b7e, {0x9c, 0x11, 0x0a, 0x2b, 0x3c, 0x4d, 0x5e, 0x08}};
const CLSID kOther = {0x7c1d2e30, 0x5a61, 0x4b7e, {0x9c, 0x11, 0x0a, 0x2b, 0x3c, 0x4d, 0x5e, 0x09}};
// The vtable view nested inside IThing's dispatch description.
const wchar_t kThingVtable[] = L"/TYPELIB/TYPEINFO[NAME='IThing']/IMPLEMENTED_INTERFACE";

class Description : public ::testing::Test {
protected:
    // The ASSERTs here end only this helper, so the calling test goes on after a failure. The
    // writer keeps its settings between calls, and the file is overwritten on each call.
    void Write(const std::wstring& prefix = L"") {
        ASSERT_TRUE(writer.DumpComplete(test::ForgeTestLibrary(), Output(), prefix)) << writer.ErrorText();
        ASSERT_TRUE(xml.Load(Output())) << xml.Error();
    }
    void WriteOneClass(const CLSID& clsid) {
        ASSERT_TRUE(writer.DumpOneClass(test::ForgeTestLibrary(), Output(), L"", clsid)) << writer.ErrorText();
        ASSERT_TRUE(xml.Load(Output())) << xml.Error();
    }
    std::wstring Output() const { return folder.File(L"description.xml"); }

    test::ScratchFolder folder;
    TypeLibXmlWriter writer;
    XmlQuery xml;
};

TEST_F(Description, HoldsEveryTypeOfTheLibraryInLibraryOrder) {
    Write();
    QuilComPtr<ITypeLib> library;
    ASSERT_HRESULT_SUCCEEDED(LoadTypeLibEx(test::ForgeTestLibrary().c_str(), REGKIND_NONE, library.Put()));
    Names names, kinds;
    const wchar_t* kWords[] = {L"ENUM", L"RECORD", L"MODULE", L"INTERFACE", L"DISPINTERFACE",
                               L"COCLASS", L"ALIAS", L"UNION", L"MAX"};
    // kWords follows TYPEKIND order, from TKIND_ENUM = 0 to TKIND_MAX = 8, so each kind indexes
    // its word directly.
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        QuilBstr name;
        TYPEKIND kind = TKIND_MAX;
        library->GetDocumentation(static_cast<INT>(i), name.Put(), nullptr, nullptr, nullptr);
        library->GetTypeInfoType(i, &kind);
        names.push_back(name.Text());
        kinds.push_back(kWords[kind]);
    }
    EXPECT_EQ(xml.Texts(L"/TYPELIB/TYPEINFO/NAME"), names);
    EXPECT_EQ(xml.Texts(L"/TYPELIB/TYPEINFO/TYPE"), kinds);

    QuilBstr name, description, helpFile;
    DWORD context = 0;
    // Index -1 asks for the documentation of the library itself.
    library->GetDocumentation(-1, name.Put(), description.Put(), &context, helpFile.Put());
    EXPECT_EQ(xml.Text(L"/TYPELIB/NAME"), L"ForgeTest");
    EXPECT_EQ(xml.Text(L"/TYPELIB/DESCRIPTION"), L"Typeforge test library");
    EXPECT_EQ(xml.Text(L"/TYPELIB/HELPFILE"), helpFile.Text());
    EXPECT_EQ(xml.Text(L"/TYPELIB/HELPCONTEXT"), std::to_wstring(context));
    // Late binding is off unless set, so the element holds 0.
    EXPECT_EQ(xml.Text(L"/TYPELIB/LATE_BINDING"), L"0");
    EXPECT_EQ(writer.LibraryName(), "ForgeTest");

    // A text file of Windows lines, with no declaration.
    const std::string bytes = test::ReadFileBytes(Output());
    // The file begins directly with the root element, with no XML declaration, and uses CRLF line
    // ends.
    EXPECT_EQ(bytes.rfind("<TYPELIB>\r\n<NAME>ForgeTest</NAME>\r\n", 0), 0u) << bytes.substr(0, 60);
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
}

// The description holds what the browse server sees in the library: every type, every
// function but the seven every interface inherits, and the constants and properties, for
// the test library and the system's own.
TEST_F(Description, HoldsWhatTheBrowseServerSees) {
    // stdole2.tlb is found by LoadTypeLib through the system, which gives a second, larger library
    // to compare against.
    for (const std::wstring& library : {test::ForgeTestLibrary(), std::wstring(L"stdole2.tlb")}) {
        const std::string label(library.begin(), library.end());
        ASSERT_TRUE(writer.DumpComplete(library, Output(), L"")) << writer.ErrorText();
        ASSERT_TRUE(xml.Load(Output())) << xml.Error();
        typebrowser::TypeLibraryBrowser browser;
        ASSERT_TRUE(browser.OpenFile(library)) << label;
        // The counts must match before the positional comparison below. XPath positions start at
        // 1, hence i + 1.
        ASSERT_EQ(xml.Count(L"/TYPELIB/TYPEINFO"), static_cast<size_t>(browser.TypeCount())) << label;
        for (int i = 0; i < browser.TypeCount(); ++i) {
            const typebrowser::TypeDescription type = browser.Type(i);
            const std::wstring at = L"/TYPELIB/TYPEINFO[" + std::to_wstring(i + 1) + L"]";
            EXPECT_EQ(xml.Text(at + L"/NAME"), type.name) << label;
            EXPECT_EQ(xml.Text(at + L"/GUID"), type.guid) << label;
            Names functions;
            for (const typebrowser::FunctionInfo& function : type.functions) {
                // A module contributes no functions to the document, so the expected list stays
                // empty.
                if (type.kind == TKIND_MODULE) break;
                const std::string name(function.name.begin(), function.name.end());
                // IsSkippedMember takes a narrow string, so the name is copied character by
                // character.
                if (!IsSkippedMember(name)) functions.push_back(function.name);
            }
            EXPECT_EQ(xml.Texts(at + L"/FUNCTION/NAME"), functions) << label << " " << i;
            // Structures, unions and modules are named only: the document carries no members of theirs.
            Names variables;
            // Only enumerations and dispatch interfaces carry variables in the document.
            if (type.kind == TKIND_ENUM || type.kind == TKIND_DISPATCH)
                for (const typebrowser::VariableInfo& variable : type.variables) variables.push_back(variable.name);
            EXPECT_EQ(xml.Texts(at + L"/VARIABLE/NAME"), variables) << label << " " << i;
        }
    }
}

TEST_F(Description, ADualInterfaceCarriesItsVtableInterfaceOnlyWhenAsked) {
    Write();
    EXPECT_EQ(xml.Text(L"/TYPELIB/TYPEINFO[NAME='IThing']/TYPE"), L"DISPINTERFACE");
    EXPECT_EQ(xml.Count(L"/TYPELIB/TYPEINFO[NAME='IThing']/VTABLE_SIZE"), 1u);
    EXPECT_EQ(xml.Text(std::wstring(kThingVtable) + L"/TYPE"), L"INTERFACE");
    EXPECT_EQ(xml.Texts(std::wstring(kThingVtable) + L"/BASED_ON"), Names{L"IDispatch"});
    // Colour appears twice, once as the property get and once as the put.
    const Names members = {L"Colour", L"Colour", L"Swap", L"Mix", L"Helper", L"Defaults", L"Place", L"Make"};
    // The members every interface inherits are left out of both views.
    EXPECT_EQ(xml.Texts(std::wstring(kThingVtable) + L"/FUNCTION/NAME"), members);
    EXPECT_EQ(xml.Texts(L"/TYPELIB/TYPEINFO[NAME='IThing']/FUNCTION/NAME"), members);
    const std::wstring swapOffset = xml.Text(std::wstring(kThingVtable) + L"/FUNCTION[NAME='Swap']/VTABLE_OFFSET");
    wchar_t expected[16];
    // Swap follows the 7 functions inherited from IUnknown and IDispatch and the two Colour
    // accessors, so it fills slot 9. On 64-bit that is 9 × 8 = 72, written "0000072"; on 32-bit it
    // is "0000036".
    swprintf(expected, 16, L"%07d", static_cast<int>(9 * sizeof(void*)));
    EXPECT_EQ(swapOffset, expected);

    // Turning dual import off drops the vtable view, while the dispatch members stay the same.
    writer.SetImportDualInterfaces(false);
    Write();
    EXPECT_EQ(xml.Text(L"/TYPELIB/TYPEINFO[NAME='IThing']/TYPE"), L"DISPINTERFACE");
    EXPECT_EQ(xml.Count(L"/TYPELIB/TYPEINFO[NAME='IThing']/VTABLE_SIZE"), 0u);
    EXPECT_EQ(xml.Count(kThingVtable), 0u);
    EXPECT_EQ(xml.Texts(L"/TYPELIB/TYPEINFO[NAME='IThing']/FUNCTION/NAME"), members);
}

// IDLDESC 10 is PARAMFLAG_FOUT (2) | PARAMFLAG_FRETVAL (8). Type 3 in the dispatch view is VT_I4.
TEST_F(Description, ParametersAreNamedAndGivenTheirDefaults) {
    Write();
    const std::wstring vtable = kThingVtable;
    const struct {
        std::wstring query;
        Names expected;
    } cases[] = {
        {vtable + L"/FUNCTION[NAME='Swap']/PARAM/@NAME", {L"first", L"second", L"third", L"result"}},
        {vtable + L"/FUNCTION[NAME='Swap']/PARAM/DEFAULT", {L"vtMissing"}},
        {vtable + L"/FUNCTION[NAME='Swap']/OPTIONAL_PARAMS", {L"1"}},
        {vtable + L"/FUNCTION[NAME='Defaults']/PARAM/DEFAULT", {L"7", L"\"\"", L"0", L"0"}},
        {vtable + L"/FUNCTION[NAME='Swap']/PARAM[@NAME='result']/IDLDESC", {L"10"}},  // out | retval
        {vtable + L"/FUNCTION[NAME='Swap']/RET_TYPE/PARAM/TYPE", {L"25"}},             // HRESULT
        {vtable + L"/FUNCTION[NAME='Swap']/RET_TYPE/PARAM/@NAME", {L""}},
        {vtable + L"/FUNCTION[NAME='Swap']/INVOKE", {L"INVOKE_FUNC"}},
        {vtable + L"/FUNCTION[NAME='Swap']/MEMBER_ID", {L"2"}},
        // The dispatch view turns the return value into the function's result.
        {L"/TYPELIB/TYPEINFO[NAME='IThing']/FUNCTION[NAME='Swap']/PARAM/@NAME", {L"first", L"second", L"third"}},
        {L"/TYPELIB/TYPEINFO[NAME='IThing']/FUNCTION[NAME='Swap']/RET_TYPE/PARAM/TYPE", {L"3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(xml.Texts(c.query), c.expected) << std::string(c.query.begin(), c.query.end());
}

// The compiler names every parameter; a library made by a program need not.
TEST_F(Description, ParametersALibraryLeavesUnnamedAreNamedByWhatTheyAre) {
    const std::wstring library = folder.File(L"unnamed.tlb");
    // The library is written by CreateLibraryWithUnnamedParameters. Its expected names follow
    // UnnamedParameterName: the put value becomes newValue, unnamed positions 1 and 2 become
    // Unnamed1 and Unnamed2, the out parameter at position 3 becomes outVal3, and the return value
    // becomes retVal.
    ASSERT_TRUE(test::CreateLibraryWithUnnamedParameters(library));
    ASSERT_TRUE(writer.DumpComplete(library, Output(), L"")) << writer.ErrorText();
    ASSERT_TRUE(xml.Load(Output())) << xml.Error();
    EXPECT_EQ(xml.Texts(L"/TYPELIB/TYPEINFO[NAME='IBare']/FUNCTION[NAME='Value']/PARAM/@NAME"), Names{L"newValue"});
    EXPECT_EQ(xml.Texts(L"/TYPELIB/TYPEINFO[NAME='IBare']/FUNCTION[NAME='Mix']/PARAM/@NAME"),
              (Names{L"a", L"Unnamed1", L"Unnamed2", L"outVal3"}));
    EXPECT_EQ(xml.Texts(L"/TYPELIB/TYPEINFO[NAME='IBare']/FUNCTION[NAME='Give']/PARAM/@NAME"), Names{L"retVal"});
}

TEST_F(Description, TypesAreDescribedThroughPointersAndReferences) {
    // The "C" prefix goes only to dispatch interface names. IHelper, Point, Handle32 and Shade
    // keep theirs. Type 29 is VT_USERDEFINED, subtypes 13 and 9 are VT_UNKNOWN and VT_DISPATCH,
    // and 27 is VT_SAFEARRAY. IMPLFLAGS 3 is default (1) | source (2).
    Write(L"C");
    const std::wstring vtable = L"/TYPELIB/TYPEINFO[NAME='CIThing']/IMPLEMENTED_INTERFACE";
    const struct {
        std::wstring query;
        Names expected;
    } cases[] = {
        // By reference to an interface pointer: a pointer around a pointer around the type.
        {vtable + L"/FUNCTION[NAME='Helper']/PARAM/PTR/PTR/TYPE", {L"29"}},
        {vtable + L"/FUNCTION[NAME='Helper']/PARAM/PTR/PTR/NAME", {L"IHelper"}},
        {vtable + L"/FUNCTION[NAME='Helper']/PARAM/PTR/PTR/TYPENAME", {L"INTERFACE"}},
        {vtable + L"/FUNCTION[NAME='Helper']/PARAM/PTR/PTR/SUBTYPE", {L"13"}},
        // A class stands for its default interface, a dispatch interface carrying the prefix.
        {vtable + L"/FUNCTION[NAME='Make']/PARAM/PTR/PTR/TYPENAME", {L"COCLASS"}},
        {vtable + L"/FUNCTION[NAME='Make']/PARAM/PTR/PTR/NAME", {L"CIThing"}},
        {vtable + L"/FUNCTION[NAME='Make']/PARAM/PTR/PTR/SUBTYPE", {L"9"}},
        {vtable + L"/FUNCTION[NAME='Place']/PARAM[@NAME='where']/PTR/NAME", {L"Point"}},
        {vtable + L"/FUNCTION[NAME='Place']/PARAM[@NAME='where']/PTR/TYPENAME", {L"RECORD"}},
        {vtable + L"/FUNCTION[NAME='Place']/PARAM[@NAME='names']/TYPE", {L"27"}},
        {vtable + L"/FUNCTION[NAME='Place']/PARAM[@NAME='handle']/TYPENAME", {L"ALIAS"}},
        {vtable + L"/FUNCTION[NAME='Colour']/PARAM/PTR/TYPENAME", {L"ENUM"}},
        {L"/TYPELIB/TYPEINFO[NAME='Handle32']/ALIAS_TYPE/TYPE", {L"3"}},
        {L"/TYPELIB/TYPEINFO[NAME='Shade']/VARIABLE/NAME", {L"Light", L"Dark"}},
        {L"/TYPELIB/TYPEINFO[NAME='Shade']/VARIABLE/VARKIND", {L"CONST", L"CONST"}},
        {L"/TYPELIB/TYPEINFO[NAME='Shade']/VARIABLE/CONST/TYPE", {L"3", L"3"}},
        {L"/TYPELIB/TYPEINFO[NAME='Shade']/VARIABLE/CONST/VALUE", {L"1", L"2"}},
        {L"/TYPELIB/TYPEINFO[NAME='CDPlain']/VARIABLE/VARKIND", {L"DISPATCH_PROPERTY"}},
        {L"/TYPELIB/TYPEINFO[NAME='CDPlain']/VARIABLE/VAR_TYPE/PARAM/TYPE", {L"3"}},
        // Text the parser would not read raw arrives as it stands in the library.
        {L"/TYPELIB/TYPEINFO[NAME='CDPlain']/DESCRIPTION", {L"Less <than> & more"}},
        // A dual interface is a dispatch interface to the class that implements it.
        {L"/TYPELIB/TYPEINFO[NAME='Thing']/DISPINTERFACE/NAME", {L"CIThing", L"CDThingEvents"}},
        {L"/TYPELIB/TYPEINFO[NAME='Thing']/DISPINTERFACE/IMPLFLAGS", {L"1", L"3"}},
        {L"/TYPELIB/TYPEINFO[NAME='Thing']/GUID", {L"{7C1D2E30-5A61-4B7E-9C11-0A2B3C4D5E08}"}},
        {L"/TYPELIB/TYPEINFO[TYPE='INTERFACE']/NAME", {L"IHelper"}},
    };
    for (const auto& c : cases) EXPECT_EQ(xml.Texts(c.query), c.expected) << std::string(c.query.begin(), c.query.end());
}

TEST_F(Description, OneClassBringsWhatItUsesOnceAndEveryEnumeration) {
    // Other brings only itself, the enumeration Shade and the dispatch interface DPlain.
    WriteOneClass(kOther);
    EXPECT_EQ(xml.Texts(L"/TYPELIB/TYPEINFO/NAME"), (Names{L"Other", L"Shade", L"DPlain"}));

    WriteOneClass(kThing);
    const Names names = xml.Texts(L"/TYPELIB/TYPEINFO/NAME");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), L"Thing");
    // Each type Thing uses appears exactly once, however many of its members refer to it.
    for (const wchar_t* used : {L"Shade", L"IThing", L"DThingEvents", L"IHelper", L"Point", L"Handle32"})
        EXPECT_EQ(std::count(names.begin(), names.end(), used), 1) << std::string(used, used + wcslen(used));
    EXPECT_EQ(std::count(names.begin(), names.end(), L"Other"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"DPlain"), 0);

    // A CLSID absent from the library fails the dump. The message shows the CLSID in braces and
    // upper case.
    const CLSID unknown = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_FALSE(writer.DumpOneClass(test::ForgeTestLibrary(), Output(), L"", unknown));
    EXPECT_EQ(writer.ErrorText(), "Can't find the class {12345678-0000-0000-0000-000000000001} in the typelib");
}

TEST_F(Description, ALibraryWithoutTypesIsItsHeader) {
    ASSERT_TRUE(writer.DumpComplete(test::EmptyLibrary(), Output(), L"")) << writer.ErrorText();
    ASSERT_TRUE(xml.Load(Output())) << xml.Error();
    EXPECT_EQ(xml.Text(L"/TYPELIB/NAME"), L"EmptyLib");
    EXPECT_EQ(xml.Count(L"/TYPELIB/TYPEINFO"), 0u);
}

TEST_F(Description, FailuresSayWhatFailed) {
    EXPECT_FALSE(writer.DumpComplete(folder.File(L"missing.tlb"), Output(), L""));
    EXPECT_EQ(writer.ErrorText(), "Can't load typelib");
    EXPECT_FALSE(writer.DumpComplete(test::ForgeTestLibrary(), folder.File(L"no\\such\\folder.xml"), L""));
    EXPECT_EQ(writer.ErrorText(), "Can't open output file");
    // The message of the next failure replaces the last one; a success clears it.
    EXPECT_TRUE(writer.DumpComplete(test::ForgeTestLibrary(), Output(), L""));
    EXPECT_EQ(writer.ErrorText(), "");

    EXPECT_EQ(TypeLibXmlWriter::ReadLibraryName(test::ForgeTestLibrary()), L"ForgeTest");
    // A library that cannot be loaded yields an empty name rather than an error.
    EXPECT_EQ(TypeLibXmlWriter::ReadLibraryName(folder.File(L"missing.tlb")), L"");
}

}  // namespace
}  // namespace typeforge
