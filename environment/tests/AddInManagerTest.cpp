// "Manage Add Ins": listing, installing from a server, and OK rewriting the add-in file.
#include "AddInTestSupport.h"

#include <fstream>

#include "project/AddInInstaller.h"
#include "project/AddInList.h"
#include "project/frmAddIns.h"

namespace {

std::wstring ProgramPath() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    return exe;
}

// Path of the in-process test add-in in the addins folder beside the test program; the + 1 keeps
// the last path separator.
std::wstring AddInDll() {
    const std::wstring exe = ProgramPath();
    return exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"addins\\quiltestaddin_inproc.dll";
}

// A list line is the long name followed by the ProgID in brackets, as AddInLine builds it.
const wchar_t kInProcLine[] = L"Test add-in (in-process) (QuilTestAddIns.InProc)";
const wchar_t kLocalLine[] = L"Test add-in (local server) (QuilTestAddIns.Local)";

class AddInManager : public AddInTest {
protected:
    // Creates the dialog over the host and the environment face, with an optional project path
    // callback; the dialog is owned by the main window's handle and returned to the caller.
    std::unique_ptr<frmAddIns> Open(std::function<std::wstring()> projectPath = {}) {
        auto dialog = std::make_unique<frmAddIns>(*host, frmAddIns::Environment{face, nullptr, std::move(projectPath)});
        EXPECT_TRUE(dialog->Create(main->Handle()));
        return dialog;
    }
};

}  // namespace

TEST(AddInLines, ProgIdIsTakenFromTheLastBracket) {
    struct Case {
        std::wstring longName, progId;
    };
    // The cases include an empty long name and a long name with brackets of its own, which is why
    // the ProgID is taken from the last bracket.
    for (const Case& c : {Case{L"Builder", L"Q.Builder"}, Case{L"", L"Q.Nameless"},
                          Case{L"Wizard (beta)", L"Q.Wizard"}}) {
        const std::wstring line = AddInLine(c.longName, c.progId);
        EXPECT_EQ(ProgIdOfLine(line), c.progId) << line;
    }
    // With an empty long name the line is just the bracketed ProgID, with no leading space.
    EXPECT_EQ(AddInLine(L"", L"Q.Nameless"), L"(Q.Nameless)");
    EXPECT_EQ(AddInLine(L"Builder", L"Q.Builder"), L"Builder (Q.Builder)");
}

TEST_F(AddInManager, ListsTheLoadedAddInsTicked) {
    WriteAddInFile(L"3", {kInProcAddIn, L"Nobody.Here", kLocalAddIn});
    // IDOK answers the load error for Nobody.Here.
    prompter.answers = {IDOK};
    Load();
    auto dialog = Open();
    ASSERT_EQ(dialog->LineCount(), 2);  // the slot that failed is not listed
    EXPECT_EQ(dialog->LineText(0), kInProcLine);
    EXPECT_EQ(dialog->LineText(1), kLocalLine);
    EXPECT_TRUE(dialog->IsTicked(0) && dialog->IsTicked(1));
    RECT place;
    GetWindowRect(dialog->Handle(), &place);
    // Compares horizontal centres within 2 pixels, allowing for the integer halving.
    EXPECT_NEAR((place.left + place.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);  // centred
}

TEST_F(AddInManager, InstallFindsTheFirstClassThatAnswersTheProbe) {
    WriteAddInFile(L"1", {kLocalAddIn});
    Load();
    auto dialog = Open();
    const std::wstring notAServer = TempPath(L"not_a_server.dll");
    std::ofstream(std::string(notAServer.begin(), notAServer.end())) << "plain text";

    struct Case {
        const char* name;
        std::wstring file;
        std::wstring message;  // empty: no message
        int lines;
    };
    // The cases run in order on one dialog: the third adds the add-in's line, and the fourth finds
    // that same line again.
    const Case cases[] = {
        {"a file without a type library", notAServer, kNoTypeLibraryText, 1},
        {"a library without an add-in class", ProgramPath(), kNotAnAddInText, 1},
        {"the in-process add-in is added ticked and selected", AddInDll(), L"", 2},
        {"installing it again selects its line", AddInDll(), L"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.shown.clear();
        // The path that the file dialog returns to Install.
        prompter.fileAnswers = {c.file};
        dialog->Install();
        ASSERT_EQ(prompter.fileDialogs.back().title, L"Select add-in");
        if (c.message.empty()) {
            EXPECT_TRUE(prompter.shown.empty());
        } else {
            ASSERT_EQ(prompter.shown.size(), 1u);
            EXPECT_EQ(prompter.shown[0].text, c.message);
            EXPECT_EQ(prompter.shown[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        }
        EXPECT_EQ(dialog->LineCount(), c.lines);
    }
    EXPECT_EQ(dialog->LineText(1), kInProcLine);
    EXPECT_TRUE(dialog->IsTicked(1));
    EXPECT_EQ(dialog->SelectedLine(), 1);
    EXPECT_NE(prompter.fileDialogs.back().filter.find(L"ActiveX servers (*.dll; *.exe)"), std::wstring::npos);
    DeleteFileW(notAServer.c_str());
}

TEST_F(AddInManager, OkWritesTheTickedAddInsAndReloads) {
    WriteAddInFile(L"2", {kInProcAddIn, kLocalAddIn});
    Load();
    host->builderId = [] { return 7L; };
    auto dialog = Open([] { return std::wstring(L"C:\\work\\demo.qcp"); });
    // The long name has brackets of its own; only Some.Thing, from the last bracket, is written to
    // the file.
    dialog->AddLine(L"Odd (name) (Some.Thing)", 0);
    // Unticking the local add-in's line leaves the in-process add-in and Some.Thing as the slots
    // written on OK.
    dialog->Tick(1, false);
    helpList.entries.push_back({L"stale", 5, L"", false});
    dialog->PressOK();

    EXPECT_EQ(ReadAddInSlots(PrivateIni(addInFile)), (std::vector<std::wstring>{kInProcAddIn, L"Some.Thing"}));
    EXPECT_EQ(PrivateIni(addInFile).Get(L"AddIns", L"AddIn2"), L"Some.Thing");
    ASSERT_EQ(host->count(), 2);
    EXPECT_EQ(host->Slots()[1].id, -1);  // Some.Thing is not installed: reported while reloading
    EXPECT_EQ(prompter.shown.back().text, L"Add-in 'Some.Thing' can not be loaded!");
    ASSERT_EQ(helpList.entries.size(), 2u);  // cleared, then filled by the one add-in
    EXPECT_EQ(helpList.entries[0].text, L"Test help A");
    // After the reload, slot 1 is current again through builderId 7, and it is told the project
    // path in event 22.
    EXPECT_EQ(host->AddIn(), host->GetAddinByIndex(1));
    EXPECT_NE(Events(1).find(L"\n22|C:\\work\\demo.qcp||\n"), std::wstring::npos);
    EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
}

TEST_F(AddInManager, CancelChangesNothing) {
    WriteAddInFile(L"1", {kInProcAddIn});
    Load();
    auto dialog = Open();
    dialog->Tick(0, false);
    // Cancel neither writes the file nor reloads, so the unticked add-in stays listed and loaded.
    dialog->PressCancel();
    EXPECT_EQ(ReadAddInSlots(PrivateIni(addInFile)), (std::vector<std::wstring>{kInProcAddIn}));
    EXPECT_EQ(host->count(), 1);
}
