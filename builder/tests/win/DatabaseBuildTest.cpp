// Programs that use the runtime's database wrappers, built by the builder with its own
// default configuration (no configuration file) and run against a SQLite file beside them:
// a program that changes a record through QuilDaoRecordset, and a form made from the data
// grid form templates of the database form wizard, edited with real input. A program without
// a database links with the same libraries and carries none of SQLite.
#include "BuilderTestSupport.h"

#include <algorithm>
#include <map>

#include "Database.h"
#include "OpenDatabase.h"

using namespace quil::builder::testing;

namespace {

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The program's database: the file named like the program with ".sqlite", beside it.
void WritePeople(const std::filesystem::path& file) {
    auto database = quil::database::OpenSqliteDatabase(Utf8(file), quil::database::OpenMode::CreateIfMissing);
    database->Execute("CREATE TABLE People (ID INTEGER PRIMARY KEY, Name TEXT NOT NULL, Active BOOLEAN, Team INTEGER)");
    database->Execute("INSERT INTO People (Name, Active, Team) VALUES ('Ada', 1, 1), ('Brian', 0, 2)");
}

std::vector<std::string> StoredNames(const std::filesystem::path& file) {
    auto database = quil::database::OpenSqliteDatabase(Utf8(file), quil::database::OpenMode::ReadOnly);
    std::vector<std::string> names;
    for (const auto& row : database->ReadRecords("People", {"Name"}).rows) names.push_back(quil::database::ToText(row[0]));
    return names;
}

bool FileHolds(const std::filesystem::path& file, const std::string& text) {
    const std::string bytes = ReadText(file);
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Runs a program and waits for it; its exit code, or -1.
long RunToEnd(const std::filesystem::path& program, DWORD timeout = 60000) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        program.parent_path().c_str(), &startup, &process))
        return -1;
    CloseHandle(process.hThread);
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, timeout) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
}

std::string Replaced(std::string text, const std::map<std::string, std::string>& values) {
    for (const auto& [placeholder, value] : values)
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    return text;
}

// A template as the wizard's template database holds it: lines ended by CR LF, none after
// the last.
std::string TemplateText(const std::string& relative) {
    const std::string text = ReadText(std::filesystem::path(QUIL_SOURCE_DIR) / "database_wizard" / "template_data" / relative);
    std::string lines;
    for (char c : text)
        if (c == '\n') lines += "\r\n";
        else if (c != '\r') lines += c;
    while (lines.size() >= 2 && lines.compare(lines.size() - 2, 2, "\r\n") == 0) lines.resize(lines.size() - 2);
    return lines;
}

constexpr char kChangeOneRecord[] =
    "// Renames the second person in the program's database and ends.\r\n"
    "#include <windows.h>\r\n"
    "#include \"quil/QuilDao.h\"\r\n"
    "\r\n"
    "int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {\r\n"
    "    QuilDaoRecordset people(QuilDaoDatabase::Application(), \"People\");\r\n"
    "    if (!people.IsOpen()) return 2;\r\n"
    "    people.MoveNext();\r\n"
    "    if (!people.Edit()) return 3;\r\n"
    "    people.SetCollect_String(\"Name\", \"Bertha\");\r\n"
    "    return people.Update() ? 0 : 4;\r\n"
    "}\r\n";

}  // namespace

TEST_F(BuilderTest, AProgramUsingTheDatabaseWrappersBuildsWithTheDefaultLibrariesAndChangesItsFile) {
    Connect();
    NewProject(L"Window application");
    // First without a database: it links as before and carries none of SQLite.
    std::vector<std::wstring> build = BuildAndWait(L"", 0);
    ASSERT_EQ(build.size(), 6u) << Output();
    ASSERT_EQ(build[0], L"1") << documents->OutputText();
    EXPECT_FALSE(FileHolds(folder / L"Hello.exe", "SQLite format 3"));

    WriteText(folder / L"main.cpp", kChangeOneRecord);
    WritePeople(folder / L"Hello.sqlite");
    build = BuildAndWait(L"", 0);
    ASSERT_EQ(build[0], L"1") << documents->OutputText();
    EXPECT_TRUE(FileHolds(folder / L"Hello.exe", "SQLite format 3"));
    EXPECT_EQ(RunToEnd(folder / L"Hello.exe"), 0);
    EXPECT_EQ(StoredNames(folder / L"Hello.sqlite"), (std::vector<std::string>{"Ada", "Bertha"}));
}

// The files the database form wizard writes for a data grid form over People with every
// field selected (each a text box, as the wizard proposes for a grid), filled by hand from
// the wizard's own templates.
TEST_F(BuilderTest, AFormFromTheGridTemplatesBuildsRunsAndWritesAnEditedCell) {
    Connect();
    NewProject(L"Window application");
    const std::vector<std::string> members = {"txtID", "txtName", "txtActive", "txtTeam"};
    const std::vector<std::string> fields = {"ID", "Name", "Active", "Team"};
    std::string declarations, events, addControls, attach = "\tif(m_dbGrid) {\r\n", controls;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string& member = members[i];
        declarations += "\tQuilTextBox " + member + ";\r\n";
        events += "\tBEGIN_CONTROL_EVENTS(\"" + member + "\")\r\n"
                  "\t\tON_AX_EVENT(%objname%,When_ControlContentChange,-700/*Change*/,0)\r\n"
                  "\t\tON_AX_EVENT(%objname%,When_ControlKeyDown,-602/*KeyDown*/,-2)\r\n";
        addControls += "\tAddControl(" + member + ",\"TextBox\",\"" + member + "\");\r\n";
        attach += "\t\tm_dbGrid->AddControlForCol(" + std::to_string(i) + ",&" + member + ");\r\n";
        controls += Replaced(TemplateText("forms/QuilTextBox for Grid.txt"),
                             {{"%ctrlname%", member}, {"%fieldname%", fields[i]}, {"%i%", std::to_string(i + 1)},
                              {"%j%", std::to_string(i)}, {"%x%", "140"}, {"%y%", std::to_string(12 + 24 * i)},
                              {"%width%", "60"}}) +
                    "\r\n";
    }
    attach += "\t}";
    const std::map<std::string, std::string> common = {
        {"%Uobjname%", "CPEOPLE"}, {"%deffile%", "CPeople.h"}, {"%recordsource%", "People"},
        {"%window_class%", "QuilWindow"}};
    std::string header = Replaced(TemplateText("templates/H Window Grid Form File.txt"),
                                  {{"%controls_declaration%", declarations}});
    std::string source = Replaced(TemplateText("templates/CPP Window Grid Form File.txt"),
                                  {{"%control_events_code%", events}, {"%addcontrol_code%", addControls},
                                   {"%fill_combos_code%", ""}, {"%attach_code%", attach}});
    header = Replaced(Replaced(header, common), {{"%objname%", "CPeople"}});
    source = Replaced(Replaced(source, common), {{"%objname%", "CPeople"}});
    const std::string form = Replaced(TemplateText("forms/GridForm.txt"), {{"%objname%", "CPeople"},
                                                                            {"%recordname%", "People"},
                                                                            {"%formwidth%", "420"},
                                                                            {"%formheight%", "200"}}) +
                             "\r\n" + controls + "EndForm";
    WriteText(folder / L"CPeople.h", header);
    WriteText(folder / L"CPeople.cpp", source);
    WriteText(folder / L"CPeople.form", form);
    WriteText(folder / L"CPeople.dtx", std::string(4, '\0'));
    project->files.push_back({folder / L"CPeople.cpp", 1});
    project->files.push_back({folder / L"CPeople.h", 2});
    project->files.push_back({folder / L"CPeople.form", 3});
    const std::string application = ReadText(folder / L"main.cpp");
    WriteText(folder / L"main.cpp", Replaced(application, {{"CMain", "CPeople"}, {"\"frmMain\"", "\"CPeople\""}}));
    WritePeople(folder / L"Hello.sqlite");

    std::vector<std::wstring> build = BuildAndWait(L"", 0);
    ASSERT_EQ(build.size(), 6u) << Output();
    ASSERT_EQ(build[0], L"1") << documents->OutputText();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const std::filesystem::path program = folder / L"Hello.exe";
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.c_str(), &startup, &process));
    CloseHandle(process.hThread);
    const HWND window = MainWindowOf(process.dwProcessId, 30000);
    ASSERT_TRUE(window) << "the program shows no window";
    HWND grid = nullptr;
    for (const ULONGLONG until = GetTickCount64() + 10000; !grid && GetTickCount64() < until; Sleep(100))
        grid = FindWindowExW(window, nullptr, L"QuilDataGrid", nullptr);
    ASSERT_TRUE(grid) << "no grid in the program's window";
    HWND editor = nullptr;
    // A click on the first record's first cell: its text box comes up over it with the focus.
    for (int attempt = 0; attempt < 5 && !editor; ++attempt) {
        SetForegroundWindow(window);
        RECT place{};
        GetWindowRect(grid, &place);
        ClickAt(POINT{place.left + 40, place.top + 34});
        for (const ULONGLONG until = GetTickCount64() + 3000; !editor && GetTickCount64() < until; Sleep(50)) {
            HWND shown = FindWindowExW(window, nullptr, L"Edit", nullptr);
            while (shown && !IsWindowVisible(shown)) shown = FindWindowExW(window, shown, L"Edit", nullptr);
            editor = shown;
        }
    }
    ASSERT_TRUE(editor) << "no cell editor came up";
    wchar_t text[64] = {};
    SendMessageW(editor, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));  // another process's control
    EXPECT_STREQ(text, L"1");  // Ada's ID
    PressKeys({VK_TAB});  // to the Name cell, its text selected
    Sleep(200);
    TypeText(L"Zed");
    Sleep(200);
    PressKeys({VK_DOWN});  // leaving the row writes it
    std::vector<std::string> names;
    for (const ULONGLONG until = GetTickCount64() + 10000; GetTickCount64() < until; Sleep(100)) {
        names = StoredNames(folder / L"Hello.sqlite");
        if (names.front() == "Zed") break;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Zed", "Brian"}));

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 30000), WAIT_OBJECT_0);
    CloseHandle(process.hProcess);
}
