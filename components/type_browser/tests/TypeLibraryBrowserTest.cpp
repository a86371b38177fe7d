/*
 * Checks TypeLibraryBrowser against three libraries: one embedded in the test program itself, the
 * system's stdole2.tlb, and one written by the third test with CreateTypeLib2 into the temp
 * folder. The tests look types up by name with FindType, read them with Type, and compare the
 * resulting strings and flags. They also check that failed opens leave no library and set
 * LastError.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "TypeLibraryBrowser.h"

using namespace typebrowser;

namespace {

// The test executable's own path. OpenFile on a module loads the type library stored in it as a
// resource.
std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// The name and the invoke kind must both match, because a property's get and put share one name.
const FunctionInfo* Function(const TypeDescription& type, const std::wstring& name, INVOKEKIND kind) {
    for (const FunctionInfo& function : type.functions)
        if (function.name == name && function.invokeKind == kind) return &function;
    return nullptr;
}

}  // namespace

TEST(TypeLibraryBrowser, DescribesTheLibraryAndItsTypes) {
    TypeLibraryBrowser browser;
    ASSERT_TRUE(browser.OpenFile(OwnPath())) << std::string(browser.LastError().begin(), browser.LastError().end());
    const LibraryInfo library = browser.Library();
    EXPECT_EQ(library.name, L"BrowserTestLib");
    EXPECT_EQ(library.documentation, L"Browser test library");
    EXPECT_NE(library.helpFile.find(L"browser.hlp"), std::wstring::npos);
    EXPECT_EQ(library.guid, L"{5B0C6F30-77A1-4C41-9D2E-1F3A4B5C6D01}");
    EXPECT_EQ(library.major, 2);
    EXPECT_EQ(library.minor, 1);

    // If "Shade" were missing, FindType's -1 would make Type return an empty description, so the
    // checks below would fail rather than crash.
    const TypeDescription shade = browser.Type(browser.FindType(L"Shade"));
    EXPECT_EQ(shade.kindName, L"enum");
    ASSERT_EQ(shade.variables.size(), 2u);
    EXPECT_EQ(shade.variables[1].name, L"Dark");
    // The enum constant's VT_I4 value is converted to text without quotes.
    EXPECT_EQ(shade.variables[1].value, L"2");

    // widl writes a module's kind but not its constants, so only the kind is checked here.
    EXPECT_EQ(browser.Type(browser.FindType(L"Names")).kindName, L"module");

    const int thingIndex = browser.FindType(L"IThing");
    ASSERT_GE(thingIndex, 0);
    const TypeDescription thing = browser.Type(thingIndex);
    EXPECT_EQ(thing.documentation, L"A thing with a colour");
    const FunctionInfo* get = Function(thing, L"Colour", INVOKE_PROPERTYGET);
    const FunctionInfo* put = Function(thing, L"Colour", INVOKE_PROPERTYPUT);
    ASSERT_TRUE(get && put);
    EXPECT_EQ(get->id, 1);
    EXPECT_EQ(get->documentation, L"The colour");
    // The library describes a dual interface by its dispatch view: the retval is the result.
    EXPECT_TRUE(get->parameters.empty());
    EXPECT_EQ(get->returnType, L"Shade");  // a user-defined type
    ASSERT_EQ(put->parameters.size(), 1u);
    EXPECT_EQ(put->parameters[0].type, L"Shade");
    const FunctionInfo* swap = Function(thing, L"Swap", INVOKE_FUNC);
    ASSERT_TRUE(swap);
    ASSERT_EQ(swap->parameters.size(), 3u);
    EXPECT_EQ(swap->parameters[0].name, L"first");
    // The VT_PTR to VT_I4 is rendered as "long*", and that top-level pointer is what sets
    // byReference.
    EXPECT_EQ(swap->parameters[0].type, L"long*");
    EXPECT_TRUE(swap->parameters[0].byReference);
    EXPECT_EQ(swap->parameters[1].type, L"BSTR*");
    EXPECT_EQ(swap->parameters[2].type, L"VARIANT");
    EXPECT_TRUE(swap->parameters[2].optional);
    EXPECT_EQ(swap->returnType, L"void");

    const TypeDescription events = browser.Type(browser.FindType(L"DThingEvents"));
    EXPECT_EQ(events.kindName, L"dispinterface");
    ASSERT_FALSE(events.functions.empty());
    EXPECT_EQ(events.functions[0].name, L"Changed");

    const TypeDescription coclass = browser.Type(browser.FindType(L"Thing"));
    EXPECT_EQ(coclass.kindName, L"coclass");
    EXPECT_TRUE(coclass.flags & TYPEFLAG_FCANCREATE);
    // The mark order is fixed by the browser: "default" comes first, then ", source".
    EXPECT_EQ(coclass.implemented, (std::vector<std::wstring>{L"[default] IThing", L"[default, source] DThingEvents"}));
    EXPECT_EQ(browser.FindType(L"Nothing"), -1);
}

TEST(TypeLibraryBrowser, ReadsASystemLibraryAndReportsFailures) {
    TypeLibraryBrowser browser;
    ASSERT_TRUE(browser.OpenFile(L"stdole2.tlb"));
    EXPECT_EQ(browser.Library().name, L"stdole");
    const int font = browser.FindType(L"Font");
    ASSERT_GE(font, 0);
    EXPECT_GT(browser.TypeCount(), 10);
    const TypeDescription picture = browser.Type(browser.FindType(L"IPictureDisp"));
    EXPECT_FALSE(picture.kindName.empty());
    EXPECT_FALSE(browser.OpenFile(L"C:\\no\\such.tlb"));
    EXPECT_FALSE(browser.LastError().empty());
    // The failed open also closed stdole2, so no types remain.
    EXPECT_EQ(browser.TypeCount(), 0);
    // An identifier that is not registered makes OpenRegistered fail.
    EXPECT_FALSE(browser.OpenRegistered(L"{00000000-0000-0000-0000-000000000001}", 1, 0));
}

// widl does not write a module's constants, so this library is written here with the
// system's type library writer: a module holding a text constant and a number constant.
// (Wine's writer keeps no library help context, so that one stays untested.)
TEST(TypeLibraryBrowser, ReadsTextConstantsOfAModule) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"browser_constants.tlb";
    ICreateTypeLib2* writer = nullptr;
    ASSERT_EQ(CreateTypeLib2(SYS_WIN32, path.c_str(), &writer), S_OK);
    writer->SetName(const_cast<LPOLESTR>(L"ConstantsLib"));
    const GUID libraryId = {0x5d9320e1, 0x6e50, 0x411b, {0xbd, 0xcc, 0x59, 0x1a, 0x27, 0x5c, 0x52, 0xf8}};
    writer->SetGuid(libraryId);
    writer->SetHelpFileName(const_cast<LPOLESTR>(L"constants.hlp"));
    ICreateTypeInfo* module = nullptr;
    ASSERT_EQ(writer->CreateTypeInfo(const_cast<LPOLESTR>(L"Texts"), TKIND_MODULE, &module), S_OK);
    struct Constant {
        const wchar_t* name;
        VARIANT value;
    };
    VARIANT greeting;
    greeting.vt = VT_BSTR;
    greeting.bstrVal = SysAllocString(L"Hello, add-ins");
    VARIANT answer;
    answer.vt = VT_I4;
    answer.lVal = 42;
    // The array holds bitwise copies of the VARIANTs, so the string still belongs to greeting and
    // is freed once, at the VariantClear after saving.
    Constant constants[] = {{L"Greeting", greeting}, {L"Answer", answer}};
    for (UINT i = 0; i < 2; ++i) {
        VARDESC description{};
        // The member ids are 0x400 and 0x401.
        description.memid = static_cast<MEMBERID>(0x400 + i);
        description.varkind = VAR_CONST;
        description.lpvarValue = &constants[i].value;
        // Each variable's declared type is its value's own vt, so the browser reports the first
        // one as "BSTR".
        description.elemdescVar.tdesc.vt = constants[i].value.vt;
        ASSERT_EQ(module->AddVarDesc(i, &description), S_OK);
        module->SetVarName(i, const_cast<LPOLESTR>(constants[i].name));
    }
    module->Release();
    ASSERT_EQ(writer->SaveAllChanges(), S_OK);
    writer->Release();
    VariantClear(&greeting);

    TypeLibraryBrowser browser;
    ASSERT_TRUE(browser.OpenFile(path)) << browser.LastError();
    EXPECT_EQ(browser.Library().name, L"ConstantsLib");
    // Only the last path component is compared, so any folder stored in front of the name does not
    // matter.
    EXPECT_EQ(browser.Library().helpFile.substr(browser.Library().helpFile.find_last_of(L"\\/") + 1), L"constants.hlp");
    const TypeDescription texts = browser.Type(browser.FindType(L"Texts"));
    EXPECT_EQ(texts.kindName, L"module");
    ASSERT_EQ(texts.variables.size(), 2u);
    EXPECT_EQ(texts.variables[0].name, L"Greeting");
    EXPECT_EQ(texts.variables[0].type, L"BSTR");
    // A BSTR constant comes back quoted, while the VT_I4 one below comes back as plain digits.
    EXPECT_EQ(texts.variables[0].value, L"\"Hello, add-ins\"");
    EXPECT_EQ(texts.variables[1].value, L"42");
    DeleteFileW(path.c_str());
}
