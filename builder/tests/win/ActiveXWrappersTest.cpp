// The typed class of an ActiveX control on a form: its library's wrappers written by
// Typeforge beside the class, once, and again only when the library is newer.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include "ActiveXWrappers.h"
#include "BuilderTestSupport.h"

namespace quil::builder::testing {
namespace {

using win::EnsureActiveXWrapper;
using win::WrapperTools;

constexpr wchar_t kGaugeClass[] = L"{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}";

std::filesystem::path WindowsPath(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/') c = '\\';
    return std::filesystem::path(L"Z:" + std::wstring(unixPath.begin(), unixPath.end()));
}

// The sample gauge's library registered, and its class pointing at it, for this test only.
class RegisteredGauge {
public:
    RegisteredGauge() {
        if (FAILED(LoadTypeLibEx(WindowsPath(QUIL_GAUGE_TLB).c_str(), REGKIND_REGISTER, library_.Put()))) return;
        QuilRegKey key;
        const std::wstring classKey = std::wstring(L"CLSID\\") + kGaugeClass + L"\\TypeLib";
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, classKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(), nullptr) !=
            ERROR_SUCCESS)
            return;
        const wchar_t libraryId[] = L"{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A001}";
        registered_ = RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(libraryId),
                                     sizeof libraryId) == ERROR_SUCCESS &&
                      SetText(std::wstring(L"CLSID\\") + kGaugeClass, kGaugeName) &&
                      SetText(std::wstring(L"CLSID\\") + kGaugeClass + L"\\InprocServer32", kGaugeServer);
    }
    static constexpr wchar_t kGaugeName[] = L"Quillon sample gauge";
    static constexpr wchar_t kGaugeServer[] = L"C:\\Controls\\QuilGauge.dll";
    ~RegisteredGauge() {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kGaugeClass).c_str());
        TLIBATTR* attributes = nullptr;
        if (library_ && SUCCEEDED(library_->GetLibAttr(&attributes))) {
            UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
                              attributes->syskind);
            library_->ReleaseTLibAttr(attributes);
        }
    }
    bool Registered() const { return registered_; }

private:
    static bool SetText(const std::wstring& keyName, const wchar_t* text) {
        QuilRegKey key;
        return RegCreateKeyExW(HKEY_CLASSES_ROOT, keyName.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.Put(),
                               nullptr) == ERROR_SUCCESS &&
               RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                              static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    QuilComPtr<ITypeLib> library_;
    bool registered_ = false;
};

struct Com {
    Com() { CoInitialize(nullptr); }
    ~Com() { CoUninitialize(); }
};

TEST(ActiveXWrappers, AControlGetsItsTypedClassFromHeadersWrittenOnce) {
    Com com;
    RegisteredGauge gauge;
    ASSERT_TRUE(gauge.Registered());
    const std::filesystem::path folder = FreshFolder(L"wrappers");
    const WrapperTools tools{WindowsPath(QUIL_TYPEFORGE_DLL),
                             WindowsPath(std::string(QUIL_SOURCE_DIR) + "/typelib_importer/templates/QuilWrappers.xsl")};

    const std::string key(kGaugeClass, kGaugeClass + wcslen(kGaugeClass));
    win::WrapperOutcome first = EnsureActiveXWrapper(key, folder, tools);
    ASSERT_TRUE(first.wrapper) << std::string(first.problem.begin(), first.problem.end());
    EXPECT_EQ(first.wrapper->header, "QuilGaugeLibWrappers.h");
    EXPECT_EQ(first.wrapper->className, "QuilGaugeLib::QuilGaugeControl");
    EXPECT_TRUE(first.written);
    const std::string header = ReadText(folder / L"QuilGaugeLibWrappers.h");
    EXPECT_TRUE(Contains(header, "class QuilGaugeControl : public QuilActiveXHost, public CIQuilGauge {")) << header;
    EXPECT_TRUE(Contains(header, "class CIQuilGauge : public QuilDispatchDriver {"));
    EXPECT_TRUE(Contains(header, "void Bump(long amount)"));

    // Up to date: nothing is written again.
    const win::WrapperOutcome again = EnsureActiveXWrapper(key, folder, tools);
    ASSERT_TRUE(again.wrapper);
    EXPECT_FALSE(again.written);

    // Without the template the control stays a plain host, and the reason is given.
    const std::filesystem::path other = FreshFolder(L"wrappers-none");
    const win::WrapperOutcome missing = EnsureActiveXWrapper(key, other, {tools.typeforgeDll, {}});
    EXPECT_FALSE(missing.wrapper);
    EXPECT_TRUE(Contains(missing.problem, L"QuilWrappers.xsl was not found")) << std::string(missing.problem.begin(), missing.problem.end());

    // A class that is no control (or no class at all) has no wrapper and no problem.
    const win::WrapperOutcome none = EnsureActiveXWrapper("{00000000-0000-0000-0000-0000000000AB}", other, tools);
    EXPECT_FALSE(none.wrapper);
    EXPECT_TRUE(none.problem.empty());
}

// The object viewer's Project menu: the ActiveX components the project's forms use.
TEST_F(BuilderTest, TheProjectsActiveXComponentsAreListedForTheObjectViewer) {
    Com com;
    RegisteredGauge gauge;
    ASSERT_TRUE(gauge.Registered());
    Connect();
    NewProject(L"Window application");
    // No ActiveX control on the forms yet: no table, and the viewer says so with a beep.
    EXPECT_FALSE(Event(166).Type() & VT_ARRAY);

    const std::filesystem::path formFile = folder / L"frmMain.form";
    std::string form = ReadText(formFile);
    const size_t end = form.rfind("EndForm");
    ASSERT_NE(end, std::string::npos);
    const std::string key(kGaugeClass, kGaugeClass + wcslen(kGaugeClass));
    for (const char* name : {"axFirst", "axSecond"})  // the same class twice is listed once
        form.insert(end, "BeginControl " + key + "\r(Name)= " + name +
                             "\r(Top)= 8\r(Left)= 8\r(Height)= 20\r(Width)= 100\rEndControl\r");
    WriteText(formFile, form);

    QuilVariant table = Event(166);
    ASSERT_EQ(table.Type(), VT_ARRAY | VT_VARIANT);
    SAFEARRAY* cells = table.Get()->parray;
    ASSERT_EQ(SafeArrayGetDim(cells), 2u);
    LONG rows = 0, columns = 0;
    SafeArrayGetUBound(cells, 1, &rows);
    SafeArrayGetUBound(cells, 2, &columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 1);
    const auto cell = [&](LONG row, LONG column) {
        LONG indices[2] = {row, column};
        QuilVariant value;
        SafeArrayGetElement(cells, indices, value.Put());
        return value.AsText();
    };
    EXPECT_EQ(cell(1, 1), RegisteredGauge::kGaugeServer);
    EXPECT_EQ(cell(2, 1), RegisteredGauge::kGaugeName);
}

}  // namespace
}  // namespace quil::builder::testing
