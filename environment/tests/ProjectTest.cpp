// Projects in the environment: the open sequence with its questions, files added and
// removed, the explorer's navigation, and new files and projects. Real windows, the test
// add-in (id 7) as the builder, scripted answers.
#include "AddInTestSupport.h"
#include "RealInput.h"

#include <commctrl.h>

#include <fstream>

#include "base/CommandLine.h"
#include "base/PrivateIni.h"
#include "base/Utf8.h"
#include "editor/frmDocument.h"
#include "project/NewFiles.h"
#include "project/NewProjectCommand.h"
#include "project/ProjectTreeImages.h"
#include "project/clsProject.h"
#include "project/frmProjectEx.h"
#include "docking/DockingPlace.h"

namespace {

// Writes the bytes as given, so the CR LF pairs stay. The path is narrowed one character at a
// time, so only plain ASCII paths work.
void Write(const std::wstring& path, const std::string& text) {
    std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary);
    out << text;
}

// Runs three rounds of dispatching every queued message, 30 ms apart, which gives posted and timed
// work in the windows a chance to run.
void Pump() {
    MSG message;
    for (int i = 0; i < 3; ++i) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(30);
    }
}

class Projects : public AddInTest {
protected:
    // The add-in file is written before Load, so add-in 7 is there to act as the builder. The
    // explorer is created in docking area 1 and wired both ways with the project. Loading is made
    // synchronous, so tests can look at the class view as soon as OpenProject__ returns.
    void SetUp() override {
        AddInTest::SetUp();
        folder = TempPath(L"quillon_project_test");
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteAddInFile(L"1", {kInProcAddIn});
        Load();
        project = std::make_unique<clsProject>(*main, *documents, *host);
        explorer = std::make_unique<frmProjectEx>(*main, *project, *documents, *host, main->Popups());
        ASSERT_TRUE(explorer->Create(main->DockingArea(1)));
        explorer->Init();
        documents->project = project.get();
        project->selectedFile = [this] { return explorer->Tree().SelectedFile(); };
        project->changed = [this] { explorer->ProjectChanged(); };
        project->Component().SetAsyncLoad(false);
        // The host asks the project which add-in is the builder at the time of each call.
        host->builderId = [this] { return project->BuilderId(); };
    }
    void TearDown() override {
        // The document manager's link to the project is cleared before the project is destroyed,
        // and every unload question is answered No so nothing is saved.
        documents->project = nullptr;
        prompter.answers.assign(8, IDNO);
        documents->UnloadAll();
        explorer.reset();
        project.reset();
        // The folder holds only files, so deleting each one and then the folder is enough. The
        // recent file list is removed so no test sees another test's entries.
        const std::wstring pattern = folder + L"\\*";
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(pattern.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do DeleteFileW((folder + L"\\" + found.cFileName).c_str());
            while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
        DeleteFileW((ProgramFolder() + L"\\recent_files.ini").c_str());
        AddInTest::TearDown();
    }
    std::wstring Path(const std::wstring& name) const { return folder + L"\\" + name; }
    // A small project: a class declared in a header, defined in its source file.
    std::wstring MakeProject(int builderId, const std::string& extra = "") {
        Write(Path(L"Shapes.h"), "class CShape {\r\npublic:\r\n    void Draw(int x);\r\n    int width;\r\n    void OnlyDeclared();\r\n};\r\n");
        Write(Path(L"Shapes.cpp"), "#include \"Shapes.h\"\r\n\r\nvoid CShape::Draw(int x) {\r\n    width = x;\r\n}\r\n");
        Write(Path(L"notes.txt"), "notes\r\n");
        const std::wstring path = Path(L"Shapes.qcp");
        Write(path, "[Project]\r\nName=Shapes\r\nBuilderId=" + std::to_string(builderId) +
                        "\r\nProjectType=0\r\n\r\n[Files]\r\n1, yes, Shapes.cpp\r\n2, yes, Shapes.h\r\n4, no, notes.txt\r\n" + extra);
        return path;
    }
    std::wstring Caption() const {
        wchar_t text[256] = {};
        GetWindowTextW(main->Handle(), text, 256);
        return text;
    }
    std::unique_ptr<clsProject> project;
    std::unique_ptr<frmProjectEx> explorer;
    std::wstring folder;
};

}  // namespace

TEST_F(Projects, TheOpenSequenceChecksAsksAndAnnounces) {
    const std::wstring path = MakeProject(7);
    // A path with no such file is refused, with a message naming the path.
    EXPECT_FALSE(project->OpenProject__(path + L"x"));
    EXPECT_EQ(prompter.shown.back().text, L"File '" + path + L"x' does not appear to be a project file!");

    std::wstring upper = path;
    // Only the extension's case differs, yet the project still opens, and it is kept in the recent
    // list under that spelling.
    upper.replace(upper.size() - 4, 4, L".QCP");
    ASSERT_TRUE(project->OpenProject__(upper));
    EXPECT_EQ(Caption(), L"Shapes - Quillon");
    EXPECT_EQ(main->StatusText(), L"Ready");
    // Events(1) is expected to hold event 22 with the path on opening, and 23 on closing.
    EXPECT_NE(Events(1).find(L"22|" + upper), std::wstring::npos);
    EXPECT_EQ(main->Menus().Find(L"mnuFileMRU", 0)->tag, upper);
    RecentFileList recent(PrivateIni(ProgramFolder() + L"\\recent_files.ini"), clsProject::kRecentSection);
    EXPECT_EQ(recent.Files().front(), upper);
    EXPECT_TRUE(project->CloseProjectCommand());
    EXPECT_NE(Events(1).find(L"23|"), std::wstring::npos);
    EXPECT_EQ(Caption(), L"Quillon");
}

TEST_F(Projects, ABuilderThatIsNotInstalledOrALoadThatFailedAsks) {
    struct Case {
        const char* name;
        int builder;
        std::string extra;       // lines after the files ("" reads completely)
        std::deque<int> answers;
        bool open;
        std::vector<std::wstring> questions;  // the start of each message, in order
    };
    const std::wstring missing = L"Can not find required DLL for this project\r\nOpen it anyway?";
    const std::wstring keep = L"Loading of the project failed! Do you want to keep all infos system could recuperate?";
    // In "then kept" the user refuses to open without the builder, keeps what could be read, and
    // is asked about the builder again before the project opens. A builder id of 40000 gets a
    // single message that offers no choice.
    const Case cases[] = {
        {"builder missing, opened anyway", 99, "", {IDYES}, true, {missing}},
        {"builder missing, refused", 99, "", {IDNO, IDNO}, false, {missing, keep}},
        {"builder missing, then kept", 99, "", {IDNO, IDYES, IDYES}, true, {missing, keep, missing}},
        {"damaged, kept", 7, "this line is no file\r\n", {IDYES}, true, {keep}},
        {"damaged, not kept", 7, "this line is no file\r\n", {IDNO}, false, {keep}},
        {"damaged, builder id out of range", 40000, "this line is no file\r\n", {IDOK}, false, {L"Project can't be loaded!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = MakeProject(c.builder, c.extra);
        prompter.shown.clear();
        prompter.answers = c.answers;
        EXPECT_EQ(project->OpenProject__(path), c.open);
        // rfind(text, 0) == 0 checks that each message begins with the expected text.
        ASSERT_EQ(prompter.shown.size(), c.questions.size());
        for (size_t i = 0; i < c.questions.size(); ++i)
            EXPECT_EQ(prompter.shown[i].text.rfind(c.questions[i], 0), 0u) << std::string(prompter.shown[i].text.begin(), prompter.shown[i].text.end());
        EXPECT_EQ(project->IsOpen(), c.open);
        if (!c.open) {
            EXPECT_EQ(main->StatusText(), L"Project can't be loaded");
            EXPECT_FALSE(main->Menus().Find(L"mnuFileMRU", 0)->visible && main->Menus().Find(L"mnuFileMRU", 0)->tag == path);
        }
        // Each damaged case adds one line after nine lines of header and files, so the unreadable
        // line is 10, and its message is expected to hold that number.
        if (c.extra.size()) {
            // The message names the line that could not be read.
            EXPECT_NE(prompter.shown[0].text.find(L"10"), std::wstring::npos);
        }
        // Closing after each case, whether it opened or not, lets the next case start with no
        // project.
        project->CloseProjectCommand();
    }
}

TEST_F(Projects, FilesAreAddedRemovedAndShownInTheClassView) {
    ASSERT_TRUE(project->OpenProject__(MakeProject(7)));
    Write(Path(L"Extra.cpp"), "class CExtra { void Run(); };\r\n");
    // Type 1 is saved as "Implementation", just as type 2 is later saved as "Definition". Adding
    // the same path a second time is refused.
    ASSERT_TRUE(project->AddFile(Path(L"Extra.cpp"), 1));
    EXPECT_FALSE(project->AddFile(Path(L"Extra.cpp"), 1));  // listed already
    // Event 16 carries the file's path and its type.
    EXPECT_NE(Events(1).find(L"16|" + Path(L"Extra.cpp") + L"|1"), std::wstring::npos);
    ASSERT_TRUE(project->SaveProject(false));
    EXPECT_NE(ReadBytes(Path(L"Shapes.qcp")).find("Implementation, yes, Extra.cpp"), std::string::npos);
    explorer->SelectTab(1);
    EXPECT_TRUE(explorer->Tree().SelectClass(L"CExtra"));

    // Remove the selected file: asked, event 17, saved.
    explorer->SelectTab(2);
    ASSERT_TRUE(explorer->Tree().SelectFile(L"Extra.cpp"));
    prompter.answers = {IDYES};
    // With Yes, the file is removed, event 17 names it, and the project file is saved without it.
    project->RemoveSelectedFile();
    EXPECT_EQ(prompter.shown.back().text, L"Remove file Extra.cpp ?");
    EXPECT_EQ(prompter.shown.back().caption, L"Quillon for C++ SP1");
    EXPECT_NE(Events(1).find(L"17|Extra.cpp"), std::wstring::npos);
    EXPECT_EQ(ReadBytes(Path(L"Shapes.qcp")).find("Extra.cpp"), std::string::npos);

    // The class-view flag of the selected file, and the Project menu following it.
    ASSERT_TRUE(explorer->Tree().SelectFile(L"Shapes.h"));
    // With Shapes.h selected, the Project menu enables Remove and ticks the class-view item to
    // match the file's flag.
    project->UpdateProjectMenu(main->Menus());
    EXPECT_TRUE(main->Menus().Find(L"mnuProjRemove")->enabled);
    EXPECT_TRUE(main->Menus().Find(L"mnuProjFilePresent")->checked);
    // The toggle writes the flag to the project file at once, "no" for Shapes.h.
    project->TogglePresentInClassView();
    EXPECT_NE(ReadBytes(Path(L"Shapes.qcp")).find("Definition, no, Shapes.h"), std::string::npos);
    explorer->SelectTab(1);
    // The header no longer shows: only the source file's out-of-line definitions remain.
    EXPECT_TRUE(explorer->Tree().SelectClass(L"CShape", L"Draw"));
    EXPECT_FALSE(explorer->Tree().SelectClass(L"CShape", L"OnlyDeclared"));
}

TEST_F(Projects, TheExplorerGoesToClassesAndMembers) {
    ASSERT_TRUE(project->OpenProject__(MakeProject(7)));
    explorer->SelectTab(1);
    MenuModel& popups = main->Popups();
    // A member defined in the source file: both places, the source file remembered.
    ASSERT_TRUE(explorer->Tree().SelectClass(L"CShape", L"Draw"));
    // OnTreeMouseUp(false) records where the selected node lives. A member with a definition gets
    // both goto items, and the file of its definition is the one remembered.
    explorer->OnTreeMouseUp(false);
    EXPECT_EQ(explorer->RememberedPath(), Path(L"Shapes.cpp"));
    EXPECT_EQ(explorer->RememberedLine(), 3);
    EXPECT_TRUE(popups.Find(L"im_class_goto", 0)->visible);
    EXPECT_TRUE(popups.Find(L"im_class_goto", 1)->visible);
    // A member only declared in the header: one place, the second item hidden.
    ASSERT_TRUE(explorer->Tree().SelectClass(L"CShape", L"OnlyDeclared"));
    explorer->OnTreeMouseUp(false);
    EXPECT_EQ(explorer->RememberedPath(), Path(L"Shapes.h"));
    EXPECT_EQ(explorer->RememberedLine(), 5);
    EXPECT_EQ(popups.Find(L"im_class_goto", 0)->caption, L"Shapes.h");
    EXPECT_FALSE(popups.Find(L"im_class_goto", 1)->visible);
    // Double-click opens the file at the line.
    explorer->OnTreeDoubleClick();
    Pump();
    frmDocument* header = documents->FindDocument(Path(L"Shapes.h"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->tBox().LineNum(), 5);
    // A class: the definition file is the place.
    ASSERT_TRUE(explorer->Tree().SelectClass(L"CShape"));
    explorer->OnTreeMouseUp(false);
    EXPECT_EQ(explorer->RememberedPath(), Path(L"Shapes.h"));
    // For a class, the first goto item holds the source file and the second the header.
    EXPECT_EQ(popups.Find(L"im_class_goto", 0)->tag, Path(L"Shapes.cpp"));
    EXPECT_EQ(popups.Find(L"im_class_goto", 1)->tag, Path(L"Shapes.h"));

    // Presenting a handler: found in the source file; a class outside the project is said so.
    explorer->ViewEvent(L"CShape", L"Draw(int x)");
    Pump();
    frmDocument* source = documents->FindDocument(Path(L"Shapes.cpp"));
    ASSERT_TRUE(source);
    // ViewEvent found the handler by class and signature and opened the source file at Draw's
    // line, 3.
    EXPECT_EQ(source->tBox().LineNum(), 3);
    explorer->ViewEvent(L"CNowhere", L"When_cmdOKClick(");
    EXPECT_EQ(prompter.shown.back().text,
              L"Can not find file where class 'CNowhere' is defined!\r\nThere could be syntax error in the source code. "
              L"Please choose VIEW - REFRESH option");

    // The file view: a text file goes to the builder first (event 134), then opens as code.
    explorer->SelectTab(2);
    ASSERT_TRUE(explorer->Tree().SelectFile(L"notes.txt"));
    explorer->OnTreeMouseUp(false);
    // The file view remembers notes.txt with type 2. The double-click then gives event 134 to the
    // builder before the file opens as a document.
    EXPECT_EQ(explorer->RememberedType(), 2);
    explorer->OnTreeDoubleClick();
    Pump();
    EXPECT_NE(Events(1).find(L"134|" + Path(L"notes.txt")), std::wstring::npos);
    EXPECT_TRUE(documents->FindDocument(Path(L"notes.txt")));
}

TEST_F(Projects, TheTabsSayWhatTheyHoldTheToolboxHasItsMenuAndEnterInTheHelpListIsContext) {
    HWND tabs = FindWindowExW(explorer->Handle(), nullptr, WC_TABCONTROLW, nullptr);
    ASSERT_TRUE(tabs);
    // Asks for a tab's tooltip the way the tab control would, by sending TTN_GETDISPINFOW to the
    // explorer. It returns "" when the explorer sets no text.
    const auto tipOf = [&](UINT_PTR tab) {
        NMTTDISPINFOW info{};
        info.hdr = NMHDR{TabCtrl_GetToolTips(tabs), tab, TTN_GETDISPINFOW};
        SendMessageW(explorer->Handle(), WM_NOTIFY, tab, reinterpret_cast<LPARAM>(&info));
        return std::wstring(info.lpszText ? info.lpszText : L"");
    };
    EXPECT_EQ(tipOf(0), L"All classes in the project");
    EXPECT_EQ(tipOf(3), L"Quick Help");
    EXPECT_EQ(tipOf(4), L"");  // no "Props" tab while the properties window is not a tab

    // The right button on the toolbox: its menu, whose one item is the ActiveX dialog.
    std::wstring offered, ran;
    // The stub reads the first item's text and returns its id, and runCommand then receives that
    // item's name.
    explorer->trackPopup = [&](HMENU menu, POINT, HWND) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, 0, text, 64, MF_BYPOSITION);
        offered = text;
        return GetMenuItemID(menu, 0);
    };
    explorer->runCommand = [&](const std::wstring& name, int) { ran = name; };
    SendMessageW(explorer->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(explorer->ToolboxPanel()), MAKELPARAM(5, 5));
    EXPECT_EQ(offered, L"ActiveX controls...");
    EXPECT_EQ(ran, L"mnuToolboxPopupActiveX");

    // Enter on a help entry presents its context, as a double-click does.
    std::wstring presented;
    // The callback records file and command. Enter on the entry added with 5 is expected to
    // present command 0.
    explorer->presentHelp = [&](const std::wstring& file, int command) { presented = file + L"|" + std::to_wstring(command); };
    explorer->ClearHelpList();
    explorer->AddHelpEntry(L"Runtime", 5, L"runtime.chm", true);
    explorer->SelectTab(4);
    HWND helpList = nullptr;
    // The help list box is found by searching each child panel of the explorer for a LISTBOX.
    for (HWND panel = FindWindowExW(explorer->Handle(), nullptr, nullptr, nullptr); panel && !helpList;
         panel = FindWindowExW(explorer->Handle(), panel, nullptr, nullptr))
        helpList = FindWindowExW(panel, nullptr, L"LISTBOX", nullptr);
    ASSERT_TRUE(helpList);
    // Real key presses go to the foreground window, so the list's top-level window is brought
    // forward and the list is given focus first.
    SetForegroundWindow(GetAncestor(helpList, GA_ROOT));
    SetFocus(helpList);
    real_input::Press(VK_RETURN);
    real_input::Pump();
    EXPECT_EQ(presented, L"runtime.chm|0");
}

TEST_F(Projects, TheClassViewFollowsTypingWhenItPauses) {
    ASSERT_TRUE(project->OpenProject__(MakeProject(7)));
    explorer->SelectTab(1);
    frmDocument* header = documents->GetDoc(Path(L"Shapes.h"), true);
    ASSERT_TRUE(header);
    // The document puts the cursor on its first line a moment after it is shown.
    for (int i = 0; i < 10; ++i) {
        // Waiting 10 × 50 ms lets the document place its cursor before the selection is set, so
        // that placement cannot move the selection afterwards.
        Sleep(50);
        real_input::Pump(1);
    }
    EXPECT_FALSE(explorer->Tree().SelectClass(L"CShape", L"Added"));
    header->tBox().SetSelection(5, 25, 5, 25, 0);  // after "void OnlyDeclared();"
    SetForegroundWindow(main->Handle());
    header->tBox().SetFocus();
    real_input::Type(L" void Added();");
    // The class view is polled for up to 20 × 100 ms, since it is expected to update only after
    // typing pauses.
    for (int i = 0; i < 20 && !explorer->Tree().SelectClass(L"CShape", L"Added"); ++i) {
        Sleep(100);
        real_input::Pump();
    }
    EXPECT_TRUE(explorer->Tree().SelectClass(L"CShape", L"Added")) << ToUtf8(header->tBox().Text());
    EXPECT_TRUE(header->tBox().Dirty());  // read from the text, not saved
}

TEST_F(Projects, SavingAFileTheProjectDoesNotListReadsTheWholeProjectAgain) {
    ASSERT_TRUE(project->OpenProject__(MakeProject(7)));
    explorer->SelectTab(1);
    real_input::Pump();
    ASSERT_FALSE(explorer->Tree().SelectClass(L"CShape", L"Outside"));
    // The header changes behind the project's back (a generator, another editor); what is
    // saved next is a file the project does not list, which a source may include.
    Write(Path(L"Shapes.h"), "class CShape {\r\npublic:\r\n    void Outside();\r\n};\r\n");
    Write(Path(L"extra.h"), "// more\r\n");
    // extra.h is not listed in the project, and saving it after one typed character is expected to
    // read the whole project again. That reading picks up the header's new member from the disk.
    frmDocument* other = documents->GetDoc(Path(L"extra.h"), true);
    ASSERT_TRUE(other);
    for (int i = 0; i < 10; ++i) {  // the document places its cursor a moment after it shows
        Sleep(50);
        real_input::Pump(1);
    }
    SetForegroundWindow(main->Handle());
    other->tBox().SetFocus();
    real_input::Type(L"x");
    real_input::Pump();
    ASSERT_TRUE(other->tBox().Dirty());
    ASSERT_TRUE(other->SaveFile());
    real_input::Pump();
    EXPECT_TRUE(explorer->Tree().SelectClass(L"CShape", L"Outside"));
}

namespace {

// Reads up to 255 characters of a tree item's text.
std::wstring ItemText(HWND tree, HTREEITEM item) {
    wchar_t text[256] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 256;
    TreeView_GetItem(tree, &query);
    return text;
}

// The texts of an item's children (of the roots for null).
std::vector<std::wstring> ChildTexts(HWND tree, HTREEITEM parent) {
    std::vector<std::wstring> texts;
    for (HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); item;
         item = TreeView_GetNextSibling(tree, item))
        texts.push_back(ItemText(tree, item));
    return texts;
}

// Returns the first root whose text matches exactly, or null.
HTREEITEM RootNamed(HWND tree, const std::wstring& text) {
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item))
        if (ItemText(tree, item) == text) return item;
    return nullptr;
}

}  // namespace

TEST_F(Projects, TheClassViewFollowsChangesInPlaceKeepingWhatIsOpenAndSelected) {
    ASSERT_TRUE(project->OpenProject__(MakeProject(7)));
    explorer->SelectTab(1);
    HWND tree = explorer->Tree().Handle();
    HTREEITEM shape = RootNamed(tree, L"CShape");
    ASSERT_TRUE(shape);
    TreeView_Expand(tree, shape, TVE_EXPAND);  // as a click on its button does
    ASSERT_EQ(ChildTexts(tree, shape), (std::vector<std::wstring>{L"Draw(int x)", L"OnlyDeclared()", L"width"}));
    ASSERT_TRUE(explorer->Tree().SelectClass(L"CShape", L"OnlyDeclared"));

    // Classes arrive before and after it, and it gains a member.
    project->FileTextChanged(Path(L"Shapes.h"),
                             L"struct SAlpha { int a; };\r\nclass CShape {\r\npublic:\r\n    void Draw(int x);\r\n    int width;\r\n"
                             L"    void OnlyDeclared();\r\n    void Added();\r\n};\r\nclass CZeta;\r\nclass CZeta {};\r\n");
    // FileTextChanged passes the new text of a listed file without saving it. The roots come back
    // sorted by name, and CZeta's forward declaration and definition give a single root. CShape
    // keeps its item handle, its expansion and its selected member.
    EXPECT_EQ(ChildTexts(tree, nullptr), (std::vector<std::wstring>{L"CShape", L"CZeta", L"SAlpha"}));
    EXPECT_EQ(RootNamed(tree, L"CShape"), shape);  // the same item, still open and selected
    EXPECT_TRUE(TreeView_GetItemState(tree, shape, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(ChildTexts(tree, shape),
              (std::vector<std::wstring>{L"Added()", L"Draw(int x)", L"OnlyDeclared()", L"width"}));
    EXPECT_EQ(explorer->Tree().SelectedMemberName(), L"OnlyDeclared");
    HTREEITEM alpha = RootNamed(tree, L"SAlpha");
    ASSERT_TRUE(alpha);
    TreeView_Expand(tree, alpha, TVE_EXPAND);
    EXPECT_EQ(ChildTexts(tree, alpha), (std::vector<std::wstring>{L"a"}));
    ASSERT_TRUE(explorer->Tree().SelectClass(L"SAlpha", L"a"));
    // SAlpha's member "a" is a field, so the selected node is a variable, and the selection
    // disappears when SAlpha does.
    EXPECT_EQ(explorer->Tree().SelectedNodeKind(), kNodeVariable);

    // They go again, and so does the member; the selected one goes with its class.
    project->FileTextChanged(Path(L"Shapes.h"),
                             L"class CShape {\r\npublic:\r\n    void Draw(int x);\r\n    int width;\r\n    void OnlyDeclared();\r\n};\r\n");
    // With SAlpha gone, CShape's children shrink back to three, and the selection falls to
    // kNodeNone.
    EXPECT_EQ(ChildTexts(tree, nullptr), (std::vector<std::wstring>{L"CShape"}));
    EXPECT_EQ(ChildTexts(tree, shape), (std::vector<std::wstring>{L"Draw(int x)", L"OnlyDeclared()", L"width"}));
    EXPECT_EQ(explorer->Tree().SelectedNodeKind(), kNodeNone);
    EXPECT_FALSE(explorer->Tree().SelectClass(L"SAlpha"));
}

TEST_F(Projects, ParsingOnTheWorkerFillsTheClassViewAsResultsArrive) {
    project->Component().SetAsyncLoad(true);
    HWND explorerWindow = explorer->Handle();
    // The worker announces results by posting WM_APP + 1 to the explorer window, so they are taken
    // up on the thread that runs the message loop.
    project->parseResultsWaiting = [explorerWindow] { PostMessageW(explorerWindow, WM_APP + 1, 0, 0); };
    ASSERT_TRUE(project->OpenProject__(MakeProject(7)));
    explorer->SelectTab(1);
    // Up to 100 pumps of about 90 ms each wait for the parse to finish, and one more pump picks up
    // the last posted message.
    for (int i = 0; i < 100 && !project->Component().Progress().finished; ++i) Pump();
    Pump();
    EXPECT_TRUE(explorer->Tree().SelectClass(L"CShape", L"width"));
    EXPECT_EQ(main->StatusText(), L"Ready");
}

TEST(NewFiles, NamesLocationsAndEmptyFiles) {
    struct NameCase {
        const wchar_t* name;
        bool strict, legal;
    };
    // The strict check rejects a leading digit, a space, a hyphen and "QueryInterface". The loose
    // check allows the last two, yet still rejects an empty name and parentheses.
    for (const NameCase& c : {NameCase{L"Shapes", true, true}, NameCase{L"1abc", true, false}, NameCase{L"a b", true, false},
                              NameCase{L"QueryInterface", true, false}, NameCase{L"QueryInterface", false, true},
                              NameCase{L"my-app", true, false}, NameCase{L"my-app", false, true}, NameCase{L"", false, false},
                              NameCase{L"x(1)", false, false}})
        EXPECT_EQ(IsLegalName(c.name, c.strict), c.legal) << std::wstring(c.name).size();
    // A second drive part inside a path, "?", "|" or a lone ":" makes it illegal, while a UNC path
    // and a bare name pass.
    for (const auto& [path, legal] : std::initializer_list<std::pair<const wchar_t*, bool>>{
             {L"C:\\Work\\Foo", true}, {L"\\\\server\\share\\Foo", true}, {L"Foo", true}, {L"", false},
             {L"Z:\\work\\HelloZ:\\tmp\\", false}, {L"C:\\a?b", false}, {L"C:\\a|b", false}, {L":", false}})
        EXPECT_EQ(IsLegalFolderPath(path), legal) << path;
    // LocationFollowingName swaps the last part for the new name only when the location ends in
    // the old name, and appends the name to a folder when the old name is empty. An empty location
    // stays empty.
    EXPECT_EQ(LocationFollowingName(L"C:\\Work\\", L"", L"Foo"), L"C:\\Work\\Foo");
    EXPECT_EQ(LocationFollowingName(L"C:\\Work\\Foo", L"Foo", L"Bar"), L"C:\\Work\\Bar");
    EXPECT_EQ(LocationFollowingName(L"", L"Foo", L"Bar"), L"");
    // OneLevelUp__ gives the parent with a trailing backslash, whether or not the input ends in
    // one.
    EXPECT_EQ(OneLevelUp__(L"C:\\a\\b"), L"C:\\a\\");
    EXPECT_EQ(OneLevelUp__(L"C:\\a\\b\\"), L"C:\\a\\");
    // The extension is added only when the file name has none, and the dot in the folder name
    // "p.d" does not count.
    EXPECT_EQ(WithDefaultExtension(L"C:\\p\\main", L"CPP"), L"C:\\p\\main.CPP");
    EXPECT_EQ(WithDefaultExtension(L"C:\\p.d\\main.cpp", L"CPP"), L"C:\\p.d\\main.cpp");
    // The empty form takes the file's base name as its name, and is 50 by 50 at 0, 0, with CR line
    // ends.
    EXPECT_EQ(EmptyFormText(L"C:\\p\\frmMain.form"),
              "BeginForm Form\r(Name) = frmMain\r(Left)=0\r(Top)=0\r(Width)=50\r(Height)=50\rEndForm\r");
}

TEST_F(Projects, NewFilesAreCreatedAddedAndNeverReplaceAFileUnasked) {
    ASSERT_TRUE(project->OpenProject__(MakeProject(7)));
    NewProjectContext context{*main, *documents, *host, *project, nullptr};
    // runDialog drives the dialog from onShown, and it returns true only when ShowModal succeeded
    // and the callback reached OK.
    context.runDialog = [](frmNewProject& dialog, HWND) {
        bool ok = false;
        dialog.onShown = [&ok](frmNewProject& shown) {
            EXPECT_EQ(shown.SelectionType(), 1);  // a project is open: the file page
            EXPECT_TRUE(shown.AddToProjectEnabled());
            shown.SelectFileType(0);              // "C++ file"
            shown.SetFileName(L"main");
            EXPECT_TRUE(shown.OkEnabled());
            shown.PressOK();
            ok = true;
        };
        return dialog.ShowModal(nullptr) && ok;
    };
    NewProject(context);
    Pump();
    // The dialog's list of file kinds showed the explorer's pictures and left them to it.
    EXPECT_EQ(ImageList_GetImageCount(TreeView_GetImageList(explorer->Tree().Handle(), TVSIL_NORMAL)), kImageCount);
    // The file list's pictures came from the explorer's image list, which still holds kImageCount
    // images. "CPP" was added to "main", so main.CPP is expected to be created, listed, announced
    // with event 16 and type 1, and opened.
    const std::wstring created = Path(L"main.CPP");
    EXPECT_NE(GetFileAttributesW(created.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(project->FindProjectFile(created, nullptr));
    EXPECT_NE(Events(1).find(L"16|" + created + L"|1"), std::wstring::npos);
    EXPECT_TRUE(documents->FindDocument(created));

    // A file of that name already there is replaced only when the user says so.
    Write(Path(L"kept.h"), "keep me\r\n");
    prompter.answers = {IDNO};
    // On No, CreateGenericFile returns "" and leaves the existing file as it was. The file system
    // ignores case, so kept.H names kept.h.
    EXPECT_EQ(CreateGenericFile(context, Path(L"kept"), 2, L"H", false), L"");  // kept.H is kept.h
    EXPECT_EQ(prompter.shown.back().text, L"The file '" + Path(L"kept.H") + L"' already exists. Replace it?");
    EXPECT_EQ(ReadBytes(Path(L"kept.h")), "keep me\r\n");

    // The project page keeps OK off for names a project may not have, and its location
    // follows the name.
    frmNewProject::Setup setup;
    setup.projectLocation = L"C:\\Work\\";
    setup.projectTypes = {{L"Window application", nullptr, 7}};
    frmNewProject dialog(setup);
    dialog.onShown = [](frmNewProject& shown) {
        EXPECT_EQ(shown.SelectionType(), 2);  // no project open: the project page
        for (const wchar_t* bad : {L"1abc", L"a b", L"QueryInterface"}) {
            shown.SetProjectName(bad);
            EXPECT_FALSE(shown.OkEnabled());
        }
        shown.SetProjectName(L"Foo");
        // The location follows the name the way LocationFollowingName does, so C:\Work\Foo becomes
        // C:\Work\Bar.
        EXPECT_EQ(shown.ProjectLocation(), L"C:\\Work\\Foo");
        shown.SetProjectName(L"Bar");
        EXPECT_EQ(shown.ProjectLocation(), L"C:\\Work\\Bar");
        EXPECT_TRUE(shown.OkEnabled());
        EXPECT_EQ(shown.ProjectTypeId(), 7);
        shown.PressCancel();
    };
    // Cancel makes ShowModal return false.
    EXPECT_FALSE(dialog.ShowModal(nullptr));
}

TEST_F(Projects, TheExplorerDocksAtEachEdgeAndFloats) {
    // Never placed before: along the right edge.
    EXPECT_EQ(explorer->Keeper().IsDocked(), 2);
    // A never-placed explorer reports place 2 and sits in docking area 1, and places 1 to 4 map to
    // areas 0 to 3.
    EXPECT_EQ(GetParent(explorer->Handle()), main->DockingArea(1));
    for (int place = 1; place <= 4; ++place) {
        SCOPED_TRACE(place);
        explorer->Frame().Undock();
        explorer->Frame().Dock(place);
        main->Relayout();
        EXPECT_EQ(GetParent(explorer->Handle()), main->DockingArea(place - 1));
        EXPECT_TRUE(explorer->IsShown());
        // The tree fills what the frame leaves.
        RECT frame{}, tree{};
        GetWindowRect(explorer->Frame().Handle(), &frame);
        GetWindowRect(explorer->Tree().Handle(), &tree);
        // The tree lies to the right of a frame with a vertical grip, and below a frame of any
        // other look.
        if (explorer->Frame().Look() == FrameLook::VerticalGrip) EXPECT_GE(tree.left, frame.right);
        else EXPECT_GE(tree.top, frame.bottom);
    }
    explorer->Frame().Undock();
    // Undocked, it reports 0 and becomes a top-level window, no longer WS_CHILD, while still
    // shown.
    EXPECT_EQ(explorer->Keeper().IsDocked(), 0);
    EXPECT_FALSE(GetWindowLongPtrW(explorer->Handle(), GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(explorer->IsShown());
    // Not dockable: it floats and no place takes it.
    explorer->Frame().Dock(1);
    ASSERT_EQ(explorer->Keeper().IsDocked(), 1);
    // Turning docking off undocks the explorer at once, and a later Dock leaves it floating.
    explorer->Keeper().SetDockable(false);
    EXPECT_EQ(explorer->Keeper().IsDocked(), 0);
    explorer->Frame().Dock(1);
    EXPECT_EQ(explorer->Keeper().IsDocked(), 0);
}
