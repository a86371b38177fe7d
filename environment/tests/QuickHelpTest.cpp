// Quick help in a code document of a small project: the member list under the cursor, the
// parameter tip, completion, help for the word at the cursor and a damaged quick-help file.
// Real windows; keys go in as the system delivers them.
#include "DocumentTestSupport.h"
#include "RealInput.h"

#include "base/Utf8.h"
#include "components/ProjectModel.h"
#include "editor/QuickHelpTip.h"
#include "editor/clsIHelp.h"

namespace {

// The project's header: one class with a two-parameter function, a parameterless const function
// and a data member, which the arrow tests expect to be listed in the order they are declared
// here.
constexpr char kHeader[] =
    "class CShape {\r\n"
    "public:\r\n"
    "    void Move(int x, int y);\r\n"
    "    int Area() const;\r\n"
    "    int m_width;\r\n"
    "};\r\n";

// Line 7 is the empty line inside Draw, where the tests type.
constexpr char kSource[] =
    "#include \"Shapes.h\"\r\n"
    "void CShape::Move(int x, int y) {\r\n"
    "    m_width = x;\r\n"
    "}\r\n"
    "void Draw() {\r\n"
    "    CShape* pShape = new CShape;\r\n"
    "    \r\n"
    "}\r\n";

// Quick-help index text: a header line, then tab-separated rows; an F row holds a function's name,
// return type and parameter list, which feed the word list and the tip, and the V row under RECT
// supplies the member listed after "RECT::".
constexpr char kQuickHelp[] =
    "QuillonQuickHelp\t1\n"
    "C\tRECT\tstruct\t\n"
    "V\tRECT\tleft\tLONG\n"
    "F\t\tShowWindow\tWINBOOL\t(HWND hWnd, int nCmdShow)\n"
    "F\t\tShowCursor\tint\t(WINBOOL bShow)\n"
    "F\t\tMoveWindow\tWINBOOL\t(HWND hWnd, int X, int Y, int nWidth, int nHeight, WINBOOL bRepaint)\n"
    "E\t5\n";

// Returns every row in list order, so comparing against a vector checks the order as well as the
// contents.
std::vector<std::wstring> ListEntries(HWND list) {
    std::vector<std::wstring> entries;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.emplace_back(text);
    }
    return entries;
}

std::wstring SelectedEntry(HWND list) {
    // LB_GETCURSEL gives a negative value when no row is selected; that case returns an empty
    // string instead of asking for a row that does not exist.
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index < 0) return L"";
    wchar_t text[512] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// The tip's text, with the bold part in brackets: "ShowWindow([HWND hWnd,] int nCmdShow)".
std::string TipShown(QuickHelpTip& tip) {
    std::string text;
    for (const auto& line : tip.Lines()) {
        // Lines of a wrapped tip are joined with "|", so a tip on a single line has no separator.
        if (!text.empty()) text += "|";
        for (const auto& piece : line) text += piece.bold ? "[" + piece.text + "]" : piece.text;
    }
    return text;
}

class QuickHelp : public Documents {
protected:
    void SetUp() override {
        Documents::SetUp();
        folder = TempPath(L"quillon_quick_help_test");
        CreateDirectoryW(folder.c_str(), nullptr);
        header = InFolder(L"Shapes.h", kHeader);
        source = InFolder(L"Shapes.cpp", kSource);
        quickHelpFile = InFolder(L"Win32.qhf", kQuickHelp);
        const std::wstring projectFile =
            InFolder(L"Shapes.qcp", "[Project]\r\nName=Shapes\r\nBuilderId=7\r\nProjectType=0\r\n\r\n[Files]\r\n"
                                    "1, yes, Shapes.cpp\r\n2, yes, Shapes.h\r\n");
        // Loading synchronously means the project's class model is already in place before the
        // document opens and the first key is typed.
        component.SetAsyncLoad(false);
        ASSERT_TRUE(component.LoadProject(ToUtf8(projectFile))) << component.LastError();

        help = documents->QuickHelp();
        ASSERT_TRUE(help);
        // The callbacks capture this and read the fields only when called, so a test can change
        // quickHelpFile or helpFile after SetUp and the next call sees the new value.
        help->quickHelpFile = [this] { return quickHelpFile; };
        help->project = [this] { return &component; };
        help->fileEntry = [this](const std::wstring& path) { return component.Files().FindByPath(ToUtf8(path)); };
        // Records each word help is asked for and answers with whatever helpFile holds at that
        // moment.
        help->helpFileFor = [this](const std::wstring& word) {
            askedHelpFor.push_back(word);
            return helpFile;
        };
        help->indexOnWords = [this](const std::wstring& file, const std::wstring& words) {
            lookups.push_back(file + L"|" + words);
        };
        // Counts calls to the environment's help and keeps the context help id of the window
        // passed, which the help test checks.
        help->callHelp = [this](HWND window) {
            ++environmentHelp;
            helpContext = GetWindowContextHelpId(window);
        };

        document = documents->OpenExternalFile(source);
        ASSERT_TRUE(document);
        // SendInput delivers keys to the focused window of the foreground thread, so the main
        // window is brought forward and the editor is given focus before anything is typed.
        SetForegroundWindow(main->Handle());
        document->tBox().SetFocus();
        // Opening puts the cursor on line 1 a moment later; the tests type after that.
        Sleep(120);
        real_input::Pump();
        GoToLine(7);
    }
    void TearDown() override {
        // The documents are unloaded before the base teardown; after that each file is deleted by
        // name, including Damaged.qhf, which only one test writes; a missing file just makes
        // DeleteFileW fail, and RemoveDirectoryW removes the folder only once it is empty.
        documents->UnloadAll();
        document = nullptr;
        Documents::TearDown();
        for (const wchar_t* name : {L"Shapes.h", L"Shapes.cpp", L"Win32.qhf", L"Shapes.qcp", L"Damaged.qhf"})
            DeleteFileW((folder + L"\\" + name).c_str());
        RemoveDirectoryW(folder.c_str());
    }
    std::wstring InFolder(const std::wstring& name, const std::string& text) {
        const std::wstring path = folder + L"\\" + name;
        // Binary mode writes the bytes exactly as given, so the CRLF line ends of kSource reach
        // the disk unchanged.
        std::ofstream out(ToUtf8(path), std::ios::binary);
        out << text;
        return path;
    }
    // The index is built on a worker: wait for it as a user would (typing goes on meanwhile).
    void WaitForIndex() {
        // Up to 200 rounds, each pumping messages and sleeping about 20 ms; the loop stops as soon
        // as LoadIndexFile reports the index loaded.
        for (int i = 0; i < 200 && !help->LoadIndexFile(); ++i) real_input::Pump(1);
        ASSERT_TRUE(help->IndexReady());
    }
    void GoToLine(int line) {
        SourceEditor& editor = document->tBox();
        editor.SetLineNum(line);
        // Column is line length plus one, which places the cursor after the last character: for "
        // " that is column 5.
        editor.SetColNum(static_cast<int>(editor.Line(line).size()) + 1);
        real_input::Pump();
    }
    void Type(const std::wstring& text) {
        real_input::Type(text);
        real_input::Pump();
    }
    HWND List() const { return document->MemberList(); }
    bool ListShown() const { return IsWindowVisible(List()) != FALSE; }
    std::wstring CurrentLine() const { return document->tBox().Line(document->tBox().LineNum()); }

    std::wstring folder, header, source, quickHelpFile, helpFile;
    std::unique_ptr<ProjectModel> model = CreateProjectModel();
    ProjectModel& component = *model;
    clsIHelp* help = nullptr;
    frmDocument* document = nullptr;
    std::vector<std::wstring> askedHelpFor, lookups;
    int environmentHelp = 0;
    DWORD helpContext = 0;
};

TEST_F(QuickHelp, AnArrowAfterALocalPointerListsItsClassMembersAndLettersNarrowThem) {
    WaitForIndex();
    Type(L"pShape->");
    ASSERT_TRUE(ListShown());
    EXPECT_EQ(ListEntries(List()), (std::vector<std::wstring>{L"CShape::Move (int x, int y)", L"CShape::Area ()",
                                                              L"int CShape::m_width"}));
    EXPECT_EQ(SelectedEntry(List()), L"CShape::Move (int x, int y)");
    {
        // On the screen, over the text, even after the text is painted again.
        InvalidateRect(document->tBox().hWnd(), nullptr, TRUE);
        UpdateWindow(document->tBox().hWnd());
        RECT item{};
        SendMessageW(List(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        POINT inside{item.right - 3, (item.top + item.bottom) / 2};
        ClientToScreen(List(), &inside);
        HDC screen = GetDC(nullptr);
        const COLORREF seen = GetPixel(screen, inside.x, inside.y);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(seen, GetSysColor(COLOR_HIGHLIGHT));
    }

    Type(L"aR");  // letters compare without regard to case
    EXPECT_EQ(ListEntries(List()), std::vector<std::wstring>{L"CShape::Area ()"});

    // Ctrl+Enter puts the chosen member in place of what was typed.
    real_input::Press(VK_RETURN, {VK_CONTROL});
    real_input::Pump();
    // The typed "aR" is replaced by the member's name; "    pShape->Area" is 16 characters long,
    // so the cursor lands at column 17, right after it.
    EXPECT_EQ(CurrentLine(), L"    pShape->Area");
    EXPECT_EQ(document->tBox().ColNum(), 17);
    EXPECT_EQ(document->tBox().Line(8), L"}") << "Ctrl+Enter went into the text";

    real_input::Press(VK_ESCAPE);
    real_input::Pump();
    EXPECT_FALSE(ListShown());
}

TEST_F(QuickHelp, CtrlArrowsMoveTheSelectionWithinTheListAndNotTheCursor) {
    WaitForIndex();
    Type(L"pShape.");
    ASSERT_TRUE(ListShown());
    // From the first row, Move, two presses reach m_width, and the third has no row left to move
    // to.
    real_input::Press(VK_DOWN, {VK_CONTROL});
    real_input::Press(VK_DOWN, {VK_CONTROL});
    real_input::Press(VK_DOWN, {VK_CONTROL});  // past the end: stays on the last
    real_input::Pump();
    EXPECT_EQ(SelectedEntry(List()), L"int CShape::m_width");
    real_input::Press(VK_UP, {VK_CONTROL});
    real_input::Pump();
    EXPECT_EQ(SelectedEntry(List()), L"CShape::Area ()");
    EXPECT_EQ(document->tBox().LineNum(), 7);

    real_input::Press(VK_RETURN, {VK_CONTROL});
    real_input::Pump();
    EXPECT_EQ(CurrentLine(), L"    pShape.Area");

    // Leaving the line puts the list away.
    EXPECT_TRUE(ListShown());
    real_input::Press(VK_UP);
    real_input::Pump();
    EXPECT_FALSE(ListShown());
}

TEST_F(QuickHelp, WhatTheTextBeforeTheCursorListsForAWord) {
    WaitForIndex();
    struct Case {
        const wchar_t* typed;
        std::vector<std::wstring> listed;  // empty: no list shown
    } cases[] = {
        {L"S", {}},                                                          // one letter: nothing yet
        {L"Sh", {L"ShowCursor(WINBOOL bShow)", L"ShowWindow(HWND hWnd, int nCmdShow)"}},
        {L"pS", {L"pShape"}},                                                // a local name of the function
        {L"RECT::", {L"LONG RECT::left"}},                                   // a library class's members
        {L"x = \"Sh", {}},                                                   // inside a string literal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        document->tBox().ReplaceLine(7, L"    ");
        GoToLine(7);
        Type(c.typed);
        if (c.listed.empty()) {
            EXPECT_FALSE(ListShown());
        } else {
            EXPECT_TRUE(ListShown());
            EXPECT_EQ(ListEntries(List()), c.listed);
        }
        real_input::Press(VK_ESCAPE);
    }
}

TEST_F(QuickHelp, TheTipFollowsTheParametersOfTheCallBeingTyped) {
    WaitForIndex();
    QuickHelpTip& tip = document->Tip();
    Type(L"ShowWindow(");
    ASSERT_TRUE(tip.Visible());
    EXPECT_EQ(TipShown(tip), "WINBOOL ShowWindow([HWND hWnd,] int nCmdShow)");
    EXPECT_FALSE(ListShown()) << "the tip puts the list away";

    // The bracketed part moves to the second parameter only at the comma that belongs to
    // ShowWindow's own argument list.
    Type(L"GetParent(x), ");  // a comma inside a nested call is not this call's
    EXPECT_EQ(TipShown(tip), "WINBOOL ShowWindow(HWND hWnd,[ int nCmdShow])");
    RECT shown{};
    GetWindowRect(tip.hWnd(), &shown);

    Type(L"SW_HIDE");
    EXPECT_EQ(TipShown(tip), "WINBOOL ShowWindow(HWND hWnd,[ int nCmdShow])");
    RECT after{};
    GetWindowRect(tip.hWnd(), &after);
    // shown was taken before SW_HIDE was typed; only the left edge is compared.
    EXPECT_EQ(after.left, shown.left) << "an update stays where the tip was";

    Type(L")");
    EXPECT_FALSE(tip.Visible());

    // A project class's member function: its parameters from the class model.
    document->tBox().ReplaceLine(7, L"    ");
    GoToLine(7);
    Type(L"pShape->Move(1, ");
    ASSERT_TRUE(tip.Visible());
    // A project member's tip has no return type and a space before the parenthesis, unlike the
    // library function above.
    EXPECT_EQ(TipShown(tip), "Move (int x,[ int y])");
    real_input::Press(VK_ESCAPE);
    real_input::Pump();
    EXPECT_FALSE(tip.Visible());
}

TEST_F(QuickHelp, ADeclarationTooWideForTheEditorWrapsAfterCommas) {
    WaitForIndex();
    RECT frame{};
    GetWindowRect(document->Handle(), &frame);
    // The window is narrowed to 420 pixels and keeps its height, so MoveWindow's six parameters no
    // longer fit on one line.
    MoveWindow(document->Handle(), 0, 0, 420, frame.bottom - frame.top, TRUE);
    real_input::Pump();
    Type(L"MoveWindow(");
    QuickHelpTip& tip = document->Tip();
    ASSERT_TRUE(tip.Visible());
    EXPECT_GT(tip.Lines().size(), 1u);
    EXPECT_LE(tip.Lines().size(), 10u);
    RECT client{}, placed{};
    GetClientRect(document->tBox().hWnd(), &client);
    GetWindowRect(tip.hWnd(), &placed);
    // The tip's width must not be greater than the editor's client width.
    EXPECT_LE(placed.right - placed.left, client.right);
}

TEST_F(QuickHelp, HelpForTheWordAtTheCursor) {
    WaitForIndex();
    helpFile = L"C:\\Help\\win32.chm";
    Type(L"ShowWindow");
    document->ExecuteMenuCommand(L"mnuHelp");
    // Each lookup is recorded as the help file, "|", and the word at the cursor.
    EXPECT_EQ(lookups, std::vector<std::wstring>{L"C:\\Help\\win32.chm|ShowWindow"});

    // A member of a project class: its help is its source.
    document->tBox().ReplaceLine(7, L"    pShape->Move");
    GoToLine(7);
    document->ExecuteMenuCommand(L"mnuHelp");
    // A project member's help makes no index lookup, so the count stays at one.
    EXPECT_EQ(lookups.size(), 1u);

    // Nothing to look up, or no help file for it: the environment's help.
    document->tBox().ReplaceLine(7, L"");
    GoToLine(7);
    document->ExecuteMenuCommand(L"mnuHelp");
    helpFile.clear();
    document->tBox().ReplaceLine(7, L"    ShowCursor");
    GoToLine(7);
    document->ExecuteMenuCommand(L"mnuHelp");
    EXPECT_EQ(environmentHelp, 2);
    EXPECT_EQ(helpContext, 14u) << "the topic on help while you work";
}

TEST_F(QuickHelp, ADamagedQuickHelpFileIsReportedOnceAndTypingGoesOn) {
    quickHelpFile = InFolder(L"Damaged.qhf", "QuillonQuickHelp\t1\nF\t\tShowWindow\n");
    // The single scripted answer dismisses the report; the loop keeps loading until a message has
    // been shown, or gives up after 200 rounds.
    prompter.answers = {IDOK};
    for (int i = 0; i < 200 && prompter.shown.empty(); ++i) {
        help->LoadIndexFile();
        real_input::Pump(1);
    }
    ASSERT_EQ(prompter.shown.size(), 1u);
    // An rfind starting at position 0 returns 0 only when the text begins with the expected
    // prefix.
    EXPECT_EQ(prompter.shown[0].text.rfind(L"Can not open quick help file named " + quickHelpFile, 0), 0u);
    Type(L"Sh");
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(CurrentLine(), L"    Sh");
    EXPECT_EQ(prompter.shown.size(), 1u) << "told once, not at every key";
}

}  // namespace
