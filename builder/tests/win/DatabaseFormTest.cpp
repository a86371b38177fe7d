// A database form from the wizard's generator, built by the builder into a new window
// project and used as a user would: the first record is shown, ">" moves to the next, a
// changed name is written by Update, and New adds a record; the test then finds both in
// the database. Once with the program's own SQLite file, once through ODBC (the SQLite3
// driver, where the test's environment names one).
#include "BuilderTestSupport.h"

#include <algorithm>
#include <functional>

#include "Generator.h"
#include "Identifiers.h"
#include "Members.h"
#include "OpenDatabase.h"
#include "ToolHost.h"
#include "UserDatabase.h"

using namespace quil::builder::testing;
namespace db = quil::database;
namespace wizard = quil::tablemaker;

namespace {

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void WriteCustomers(const std::filesystem::path& path) {
    auto database = db::OpenSqliteDatabase(Utf8(path), db::OpenMode::CreateIfMissing);
    database->Execute("CREATE TABLE Customers (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT NOT NULL, "
                      "Active BOOLEAN, Balance CURRENCY)");
    database->Execute("INSERT INTO Customers (Name, Active, Balance) VALUES ('Ada', 1, 12.5), ('Brian', 0, 3)");
}

std::vector<std::string> Names(const std::filesystem::path& path) {
    auto database = db::OpenSqliteDatabase(Utf8(path), db::OpenMode::ReadOnly);
    std::vector<std::string> names;
    for (const auto& row : database->ReadRecords("Customers", {"Name"}).rows) names.push_back(db::ToText(row[0]));
    return names;
}

// What the wizard's Finish writes for a simple form over every field of Customers.
std::vector<wizard::GeneratedFile> GenerateCustomersForm(const std::filesystem::path& database,
                                                    const std::filesystem::path& folder) {
    auto templates = wizard::TemplateData::Open(QUIL_TABLEMAKER_DATA);
    auto user = wizard::OpenUserDatabase(Utf8(database));
    wizard::WizardState state;
    state.recordset = "Customers";
    for (const auto& field : user->Fields(state.recordset)) state.fields.push_back({field, true});
    state.members = wizard::BuildMemberList(templates, state);
    const wizard::ProposedNames names = wizard::ProposeNames(state.recordset);
    state.objectName = names.objectName;
    state.implementationFile = Utf8(folder / names.implementationFile);
    state.definitionFile = Utf8(folder / names.definitionFile);
    return wizard::GenerateFiles(templates, state, {768, nullptr});
}

// The edit boxes of the form from top to bottom: ID, Name, Balance (Active is a check box).
std::vector<HWND> EditsOf(HWND form) {
    std::vector<HWND> edits;
    for (HWND child = FindWindowExW(form, nullptr, L"Edit", nullptr); child; child = FindWindowExW(form, child, L"Edit", nullptr))
        edits.push_back(child);
    std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
        RECT ra{}, rb{};
        GetWindowRect(a, &ra);
        GetWindowRect(b, &rb);
        return ra.top < rb.top;
    });
    return edits;
}

bool WaitFor(const std::function<bool()>& condition, DWORD timeout = 15000) {
    const ULONGLONG until = GetTickCount64() + timeout;
    while (!condition()) {
        if (GetTickCount64() > until) return false;
        Sleep(100);
    }
    return true;
}

class DatabaseFormTest : public BuilderTest, public ::testing::WithParamInterface<bool> {
protected:
    // Builds the project with the generated form as its main window and runs it; the form.
    HWND BuildAndRun(const std::filesystem::path& database, const std::string& openSource) {
        Connect();
        NewProject(L"Window application");
        for (const wizard::GeneratedFile& file : GenerateCustomersForm(database, folder)) {
            EXPECT_EQ(file.error, "") << file.path;
            WriteText(std::filesystem::u8path(file.path), file.bytes);
            if (file.kind == wizard::ProjectFileKind::None) continue;
            QuilComPtr<IQuilProjectFiles> files;
            project->get_Files(files.Put());
            QuilComPtr<IQuilProjectFile> added;
            files->Add(QuilBstr(std::filesystem::u8path(file.path).wstring()).Get(), static_cast<long>(file.kind), added.Put());
        }
        // The user's own edit: the program opens with the database form.
        std::string mainSource = ReadText(folder / L"main.cpp");
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"CMain", "CCustomers"}, {"frmMain", "CCustomers"}}) {
            for (size_t at = mainSource.find(from); at != std::string::npos; at = mainSource.find(from, at + to.size()))
                mainSource.replace(at, from.size(), to);
        }
        if (!openSource.empty()) {
            const std::string create = "        mainForm_ = std::make_unique<CCustomers>();";
            const size_t at = mainSource.find(create);
            EXPECT_NE(at, std::string::npos) << mainSource;
            mainSource.insert(at, "        QuilDaoDatabase::Application().Open(\"" + openSource + "\");\r\n");
        }
        WriteText(folder / L"main.cpp", mainSource);

        const std::vector<std::wstring> build = BuildAndWait(L"", 2);
        EXPECT_EQ(build.size(), 6u) << Output();
        if (build.empty() || build[0] != L"1") {
            const std::wstring output = Output();
            ADD_FAILURE() << "the build failed:\n" << std::string(output.begin(), output.end());
            return nullptr;
        }
        LONG process = 0;
        builder->get_ProgramProcessId(&process);
        return MainWindowOf(static_cast<DWORD>(process), 30000);
    }
};

TEST_P(DatabaseFormTest, GeneratedFormShowsMovesUpdatesAndAdds) {
    const bool throughOdbc = GetParam();
    std::string driver;
    if (throughOdbc) {
        char name[128] = {};
        if (!GetEnvironmentVariableA("QUIL_TEST_ODBC_DRIVER", name, sizeof name))
            GTEST_SKIP() << "no ODBC SQLite3 driver of this program's width";
        driver = name;
    }
    // Without a source of its own the program opens Hello.sqlite beside Hello.exe.
    const std::filesystem::path database = folder / L"Hello.sqlite";
    WriteCustomers(database);
    const std::string source = throughOdbc ? "ODBC;Driver=" + driver + ";Database=" + quil::builder::win::UnixPathOf(database) : "";
    const HWND form = BuildAndRun(database, source);
    ASSERT_TRUE(form);
    EXPECT_EQ(TextOf(form), L"Customers");

    std::vector<HWND> edits = EditsOf(form);
    ASSERT_EQ(edits.size(), 3u);
    const HWND name = edits[1];
    EXPECT_TRUE(WaitFor([&] { return TextOf(name) == L"Ada"; })) << TextOf(name);

    auto click = [&](const wchar_t* caption) {
        const HWND button = FindWindowExW(form, nullptr, L"Button", caption);
        ASSERT_TRUE(button) << std::wstring(caption).size();
        SetForegroundWindow(form);
        ClickOn(button);
    };
    click(L">");
    EXPECT_TRUE(WaitFor([&] { return TextOf(name) == L"Brian"; })) << TextOf(name);

    // A changed name goes to the database with Update.
    SetForegroundWindow(form);
    ClickOn(name);
    PressKeys({VK_END, VK_SHIFT, VK_HOME});
    TypeText(L"Bruno");
    EXPECT_TRUE(WaitFor([&] { return TextOf(name) == L"Bruno"; })) << TextOf(name);
    click(L"&Update");
    EXPECT_TRUE(WaitFor([&] { return Names(database) == std::vector<std::string>{"Ada", "Bruno"}; }));

    // New empties the form; the name typed there makes a third record.
    click(L"&New");
    EXPECT_TRUE(WaitFor([&] { return TextOf(name).empty(); })) << TextOf(name);
    ClickOn(name);
    TypeText(L"Cleo");
    click(L"&Update");
    EXPECT_TRUE(WaitFor([&] { return Names(database) == std::vector<std::string>{"Ada", "Bruno", "Cleo"}; }));
    builder->Stop();
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseFormTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Odbc" : "Sqlite"; });

}  // namespace
