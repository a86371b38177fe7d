// The importer as its callers meet it: created by its ProgID from the registered DLL and
// called through its dual interface or late-bound by name.
#include <gtest/gtest.h>

#include "TypeforgeTestSupport.h"
#include "typeforge.h"

namespace typeforge {
namespace {

using test::ScratchFolder;

// Converts the test directory's template path into a Windows path for the importer.
std::wstring Template(const char* name) {
    return test::WindowsPath(std::string(TYPEFORGE_TEST_DIR) + "/templates/" + name);
}

// An array of paths as a script passes it: a variant array of strings.
QuilVariant PathArray(const std::vector<std::wstring>& paths) {
    QuilVariant result;
    // The vector has lower bound 0 and holds one VARIANT per path, as SetTransformFiles and
    // SetOutputFiles receive from a script.
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(paths.size()));
    for (LONG i = 0; i < static_cast<LONG>(paths.size()); ++i) {
        QuilVariant item = QuilVariant::Text(paths[static_cast<size_t>(i)]);
        // SafeArrayPutElement copies the VARIANT into the array, so each item may go out of scope
        // afterwards.
        SafeArrayPutElement(array, &i, item.Get());
    }
    // The result is marked as an array of variants and given the array, so it carries the array
    // out of this function.
    result.Put()->vt = VT_ARRAY | VT_VARIANT;
    result.Get()->parray = array;
    return result;
}

// Counts files named XML_* in the temp folder. Tests compare the count before and after an import
// to check that the importer leaves none of its files there. The count is 0 when no file matches.
size_t TemporaryDescriptionCount() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    size_t count = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((std::wstring(temp) + L"XML_*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do ++count;
    while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

class ImporterTest : public ::testing::Test {
protected:
    // The importer DLL is loaded and registered once for the suite, so that CLSIDFromProgID in
    // each SetUp can resolve "Typeforge.Importer".
    static void SetUpTestSuite() {
        HMODULE module = LoadLibraryW(test::WindowsPath(TYPEFORGE_DLL).c_str());
        ASSERT_NE(module, nullptr);
        auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
            reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
        ASSERT_NE(registerServer, nullptr);
        ASSERT_HRESULT_SUCCEEDED(registerServer());
    }

    // Each test gets a fresh importer through COM, created in-process as a caller would create it.
    void SetUp() override {
        CLSID clsid{};
        ASSERT_HRESULT_SUCCEEDED(CLSIDFromProgID(L"Typeforge.Importer", &clsid));
        ASSERT_HRESULT_SUCCEEDED(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IImporter, importer.PutVoid()));
    }

    long SetTemplates(const std::vector<std::wstring>& paths) {
        long taken = -1;
        // The temporary VARIANT from PathArray lives until the end of this full expression, so the
        // array is still valid during the call. "taken" reports how many paths the importer
        // accepted.
        EXPECT_HRESULT_SUCCEEDED(importer->SetTransformFiles(*PathArray(paths).Get(), &taken));
        return taken;
    }
    long SetOutputs(const std::vector<std::wstring>& paths) {
        long taken = -1;
        EXPECT_HRESULT_SUCCEEDED(importer->SetOutputFiles(*PathArray(paths).Get(), &taken));
        return taken;
    }
    bool ImportComplete(const std::wstring& library, const std::wstring& prefix = L"") {
        QuilBstr file(library), classPrefix(prefix);
        VARIANT_BOOL ok = VARIANT_FALSE;
        EXPECT_HRESULT_SUCCEEDED(importer->ImportCompleteServer(file.Get(), classPrefix.Get(), &ok));
        // Any value other than VARIANT_FALSE counts as success.
        return ok != VARIANT_FALSE;
    }
    bool ImportOne(const std::wstring& library, const std::wstring& classId) {
        QuilBstr file(library), prefix(L""), clsid(classId);
        VARIANT_BOOL ok = VARIANT_FALSE;
        EXPECT_HRESULT_SUCCEEDED(importer->ImportOnlyOneServer(file.Get(), prefix.Get(), clsid.Get(), &ok));
        return ok != VARIANT_FALSE;
    }
    std::wstring LastError() {
        QuilBstr text;
        importer->get_LastError(text.Put());
        return text.Text();
    }
    std::wstring LibName() {
        QuilBstr text;
        importer->get_LibName(text.Put());
        return text.Text();
    }

    // Released after each test. The scratch folder holds the test's output files.
    QuilComPtr<IImporter> importer;
    ScratchFolder folder;
};

TEST_F(ImporterTest, IsRegisteredUnderItsNamesAndAnswersLateBoundCalls) {
    wchar_t value[200] = {};
    // RegQueryValueW takes the buffer size in bytes and overwrites it with the length read, so it
    // is reset before the second query.
    LONG size = sizeof value;
    ASSERT_EQ(RegQueryValueW(HKEY_CLASSES_ROOT, L"Typeforge.Importer\\CLSID", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, L"{02A97A34-52AB-11D3-AAA6-E6FED8000000}");
    size = sizeof value;
    ASSERT_EQ(RegQueryValueW(HKEY_CLASSES_ROOT, L"CLSID\\{02A97A34-52AB-11D3-AAA6-E6FED8000000}\\InprocServer32",
                             value, &size),
              ERROR_SUCCESS);
    EXPECT_NE(std::wstring(value).find(L"Typeforge.dll"), std::wstring::npos) << value;

    QuilComPtr<IDispatch> dispatch;
    ASSERT_HRESULT_SUCCEEDED(importer.As(dispatch));
    const struct {
        const wchar_t* name;
        DISPID id;
    } members[] = {
        {L"LastError", 0x60020001},         {L"LibName", 0x60020003},       {L"ImportCompleteServer", 0x60020004},
        {L"ImportOnlyOneServer", 0x60020005}, {L"GetLibraryName", 0x60020006}, {L"SetTransformFiles", 0x60020007},
        {L"SetOutputFiles", 0x60020008},    {L"ImportDualInterfaces", 0x60020009}, {L"LateBinding", 0x6002000B},
    };
    // Each name must map to its fixed dispatch id.
    for (const auto& member : members) {
        DISPID id = 0;
        LPOLESTR names[] = {const_cast<LPOLESTR>(member.name)};
        ASSERT_HRESULT_SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
        EXPECT_EQ(id, member.id) << std::string(member.name, member.name + wcslen(member.name));
    }

    // GetLibraryName by name, as a script calls it.
    QuilVariant file = QuilVariant::Text(test::ForgeTestLibrary());
    // One positional argument and no named ones.
    DISPPARAMS parameters = {file.Get(), nullptr, 1, 0};
    QuilVariant result;
    ASSERT_HRESULT_SUCCEEDED(dispatch->Invoke(0x60020006, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                                              result.Put(), nullptr, nullptr));
    EXPECT_EQ(result.AsText(), L"ForgeTest");

    // A new importer starts with dual interfaces on and late binding off.
    VARIANT_BOOL flag = VARIANT_FALSE;
    importer->get_ImportDualInterfaces(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);
    importer->get_LateBinding(&flag);
    EXPECT_EQ(flag, VARIANT_FALSE);
}

TEST_F(ImporterTest, TemplatesTurnTheDescriptionIntoTheirOutputFiles) {
    const std::wstring output = folder.File(L"names.h");
    EXPECT_EQ(SetTemplates({Template("names.xsl")}), 1);
    EXPECT_EQ(SetOutputs({output}), 1);
    // The template prints this flag, and VARIANT_TRUE is -1, hence "late=-1" in the header.
    importer->put_LateBinding(VARIANT_TRUE);
    const size_t temporaries = TemporaryDescriptionCount();
    // The "C" prefix appears on the dispatch interface names (CIThing, CDPlain).
    ASSERT_TRUE(ImportComplete(test::ForgeTestLibrary(), L"C")) << LastError().size();
    EXPECT_EQ(TemporaryDescriptionCount(), temporaries);
    EXPECT_EQ(LibName(), L"ForgeTest");
    const std::string text = test::ReadFileBytes(output);
    EXPECT_EQ(text.rfind("// ForgeTest late=-1\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nDISPINTERFACE CIThing : A thing\n"), std::string::npos) << text;
    // A description holding "<" and "&" reaches the header as it stands.
    EXPECT_NE(text.find("\nDISPINTERFACE CDPlain : Less <than> & more\n"), std::string::npos) << text;

    // One class: the class, then what it uses.
    ASSERT_TRUE(ImportOne(test::ForgeTestLibrary(), L"{7C1D2E30-5A61-4B7E-9C11-0A2B3C4D5E09}"));
    // The one-class import rewrites the whole output file. The class comes first, then the
    // enumeration and dispatch interface it uses, and no prefix is applied.
    EXPECT_EQ(test::ReadFileBytes(output),
              "// ForgeTest late=-1\nCOCLASS Other : \nENUM Shade : \nDISPINTERFACE DPlain : Less <than> & more\n");
}

TEST_F(ImporterTest, PathListsTakeAtMostSixteenAndNothingButArrays) {
    std::vector<std::wstring> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(folder.File(L"t" + std::to_wstring(i) + L".xsl"));
    // Lists longer than 16 are cut to 16 for both templates and outputs.
    EXPECT_EQ(SetTemplates(twenty), 16);
    EXPECT_EQ(SetOutputs(twenty), 16);

    QuilVariant text = QuilVariant::Text(Template("names.xsl"));
    long taken = -1;
    // A single string is not an array, so no template is taken (taken is 0).
    ASSERT_HRESULT_SUCCEEDED(importer->SetTransformFiles(*text.Get(), &taken));
    EXPECT_EQ(taken, 0);
    // Nothing to apply: the import succeeds and writes nothing.
    ASSERT_TRUE(ImportComplete(test::ForgeTestLibrary()));
    // twenty[0] is still the first output path from the earlier call.
    EXPECT_FALSE(test::FileExists(twenty[0]));
}

TEST_F(ImporterTest, FailuresAreReportedAndTheFirstMessageOutlivesASuccess) {
    const std::wstring output = folder.File(L"out.h");
    SetOutputs({output});
    const size_t temporaries = TemporaryDescriptionCount();
    const struct {
        std::wstring templatePath;
        std::wstring library;
        std::wstring message;
    } cases[] = {
        {Template("names.xsl"), folder.File(L"missing.tlb"), L"Can't load typelib"},
        {folder.File(L"missing.xsl"), test::ForgeTestLibrary(),
         L"Can't load " + folder.File(L"missing.xsl") + L" template, aborting"},
        // A template that is no stylesheet fails the transform with the system's parser; Wine's
        // answers it with an empty result instead, so it cannot be among these cases.
    };
    // Every failure leaves the output file unwritten, and LastError holds that case's message,
    // replacing the previous one.
    for (const auto& c : cases) {
        SetTemplates({c.templatePath});
        EXPECT_FALSE(ImportComplete(c.library));
        EXPECT_EQ(LastError(), c.message);
        EXPECT_FALSE(test::FileExists(output));
    }
    // Failed imports leave no temporary files behind either.
    EXPECT_EQ(TemporaryDescriptionCount(), temporaries);

    EXPECT_FALSE(ImportOne(test::ForgeTestLibrary(), L"not a class"));
    EXPECT_EQ(LastError(), L"Can't transform this CLSID");
    EXPECT_FALSE(test::FileExists(output));

    // The successful import below leaves the last failure's message in LastError.
    SetTemplates({Template("names.xsl")});
    EXPECT_TRUE(ImportComplete(test::ForgeTestLibrary()));
    EXPECT_TRUE(test::FileExists(output));
    EXPECT_EQ(LastError(), L"Can't transform this CLSID");
}

}  // namespace
}  // namespace typeforge
