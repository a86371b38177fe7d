// The output window: its 501 lines, the line rules, and what a double-clicked line does.
#include "ShellTestSupport.h"

#include <memory>

#include "RealInput.h"
#include "docking/frmOutput.h"
#include "shell/frmMain.h"

TEST(OutputLog, KeepsTheLast501LinesAndCleansTheirStart) {
    OutputLog log;
    int appended = 0;
    log.changed = [&](OutputLog::Change change) { appended += change == OutputLog::Change::Appended; };
    for (int i = 1; i <= 600; ++i) log.Print(L"line " + std::to_wstring(i));
    EXPECT_EQ(log.Lines().size(), 501u);
    EXPECT_EQ(log.Lines().front(), L"line 100");
    EXPECT_EQ(appended, 600);
    log.Clear();
    // A tab becomes four spaces, and leading line breaks are dropped.
    log.Print(L"\tindented");
    log.Print(L"\r\n\r\nafter breaks");
    EXPECT_EQ(log.Lines()[0], L"    indented");
    EXPECT_EQ(log.Lines()[1], L"after breaks");
    std::wstring file;
    int line = 0;
    EXPECT_TRUE(ParseFoundLine(L"Found in C:\\src\\a line b.cpp line 12 :int x;", &file, &line));
    EXPECT_EQ(file, L"C:\\src\\a line b.cpp");
    EXPECT_EQ(line, 12);
    EXPECT_FALSE(ParseFoundLine(L"main.cpp:12: error: expected ';'", &file, &line));
}

TEST_F(ShellTest, ADoubleClickedLineOpensItsFileOrGoesToTheBuilder) {
    frmMain main;
    ASSERT_TRUE(main.Load(GetModuleHandleW(nullptr)));
    ShowWindow(main.Handle(), SW_SHOW);
    OutputLog log;
    // The window sits in docking area 2 and shows the shared log's lines, so the prints below
    // reach its list without calls on the window.
    frmOutput output(main, log);
    ASSERT_TRUE(output.Create(main.DockingArea(2)));
    std::vector<std::pair<std::wstring, int>> opened;
    std::vector<std::wstring> toBuilder;
    output.openFileAtLine = [&](const std::wstring& file, int line) { opened.emplace_back(file, line); };
    output.lineToBuilder = [&](const std::wstring& text) { toBuilder.push_back(text); };
    output.OpenSelectedLine();  // an empty list: nothing
    EXPECT_TRUE(opened.empty() && toBuilder.empty());
    log.Show(true);
    EXPECT_TRUE(output.IsShown());
    log.Print(L"Found in C:\\src\\main.cpp line 7 :return 0;");
    log.Print(L"main.cpp:12:5: error: expected ';' before '}' token");
    EXPECT_EQ(ListView_GetItemCount(output.List()), 2);
    EXPECT_EQ(output.SelectedLine(), 1);  // the newest line is selected
    output.OpenSelectedLine();
    output.SelectLine(0);
    output.OpenSelectedLine();
    ASSERT_EQ(toBuilder.size(), 1u);
    EXPECT_EQ(toBuilder[0], L"main.cpp:12:5: error: expected ';' before '}' token");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(std::wstring(L"C:\\src\\main.cpp"), 7));
    // CopyAll puts every line on the clipboard, each ended by CR LF.
    output.CopyAll();
    ASSERT_TRUE(OpenClipboard(nullptr));
    const auto* text = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    EXPECT_EQ(std::wstring(text), L"Found in C:\\src\\main.cpp line 7 :return 0;\r\nmain.cpp:12:5: error: expected ';' before '}' token\r\n");
    GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
    log.Show(false);
    EXPECT_FALSE(output.IsShown());
}

TEST_F(ShellTest, TypingInTheListGoesBackToTheDocumentButMovingThroughItStays) {
    frmMain main;
    ASSERT_TRUE(main.Load(GetModuleHandleW(nullptr)));
    ShowWindow(main.Handle(), SW_SHOW);
    OutputLog log;
    frmOutput output(main, log);
    ASSERT_TRUE(output.Create(main.DockingArea(2)));
    int backs = 0;
    // Arrow keys keep focus in the list and move the selection from 1 to 0, while a character key
    // calls focusBack once.
    output.focusBack = [&] { ++backs; };
    log.Show(true);
    log.Print(L"one");
    log.Print(L"two");
    SetForegroundWindow(main.Handle());
    SetFocus(output.List());
    real_input::Press(VK_UP);
    real_input::Pump();
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(output.SelectedLine(), 0);
    real_input::Press('X');
    real_input::Pump();
    EXPECT_EQ(backs, 1);
}
