// A database form made by the database wizard's window (Tablemaker) in a new window
// project, built by the builder and used as a user would: the first record is shown, ">" moves to the next, a
// changed name is written by Update, and New adds a record; the test then finds both in
// the database. Once with the program's own SQLite file, once through ODBC (the SQLite3
// driver, where the test's environment names one).
#include "BuilderTestSupport.h"

#include <algorithm>
#include <functional>

#include "OpenDatabase.h"
#include "ToolHost.h"
#include "WizardWindow.h"
#include "quil/QuilPrompt.h"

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

// The wizard as the user goes through it: a form, the database file, its first recordset,
// the proposed members and names, Finish; the files land in the project's folder and are
// added to the project through its object.
std::vector<std::string>& WizardMessages() {
    static std::vector<std::string> said;
    return said;
}

int KeepWizardMessage(HWND, const char* text, const char*, UINT) {
    WizardMessages().push_back(text ? text : "");
    return IDOK;
}

void RunWizard(const std::filesystem::path& database, IDispatch* documents, IDispatch* project) {
    // Whatever the wizard says is kept for the test instead of waiting for a click.
    WizardMessages().clear();
    const QuilMessageBoxHook previous = QuilSetMessageBoxHook(&KeepWizardMessage);
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    wizard::win::WizardWindow window;
    ASSERT_TRUE(window.Create(wizard::win::EnvironmentLink(QuilComPtr<IDispatch>::Share(documents), QuilComPtr<IDispatch>::Share(project)),
                              std::filesystem::u8path(QUIL_TABLEMAKER_DATA).wstring()));
    SendMessageW(window.Control(wizard::win::kMakeForm), BM_CLICK, 0, 0);
    window.Next();
    window.Next();
    SetWindowTextW(window.Control(wizard::win::kDatabaseFile), database.wstring().c_str());
    window.Next();
    window.ChooseRecordset(0);
    window.Next();
    window.Next();
    ASSERT_EQ(window.CurrentStep(), wizard::win::Step::Names);
    EXPECT_TRUE(window.Finish());
    EXPECT_TRUE(window.Unloaded());
    SetCurrentDirectoryW(current);
    QuilSetMessageBoxHook(previous);
    EXPECT_TRUE(WizardMessages().empty()) << WizardMessages().front();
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
        QuilComPtr<IDispatch> documentsObject, projectObject;
        documents->QueryInterface(IID_IDispatch, documentsObject.PutVoid());
        project->QueryInterface(IID_IDispatch, projectObject.PutVoid());
        RunWizard(database, documentsObject.Get(), projectObject.Get());
        for (const wchar_t* name : {L"CCustomers.form", L"CCustomers.dtx", L"CCustomers.h", L"CCustomers.cpp"})
            EXPECT_TRUE(std::filesystem::exists(folder / name)) << std::filesystem::path(name).string();
        // The form, its class's header and implementation are in the project; the blob file goes with the form.
        for (const auto& [name, kind] : {std::pair{L"CCustomers.form", 3L}, {L"CCustomers.h", 2L}, {L"CCustomers.cpp", 1L}}) {
            const bool listed = std::any_of(project->files.begin(), project->files.end(), [&](const auto& file) {
                return file.path == folder / name && file.kind == kind;
            });
            EXPECT_TRUE(listed) << std::filesystem::path(name).string();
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
    SetForegroundWindow(form);
    ClickOn(name);
    TypeText(L"Cleo");
    EXPECT_TRUE(WaitFor([&] { return TextOf(name) == L"Cleo"; })) << TextOf(name);
    click(L"&Update");
    EXPECT_TRUE(WaitFor([&] { return Names(database) == std::vector<std::string>{"Ada", "Bruno", "Cleo"}; }));
    builder->Stop();
}

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseFormTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Odbc" : "Sqlite"; });

}  // namespace
