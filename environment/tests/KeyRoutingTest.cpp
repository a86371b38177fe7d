// Keys and clicks reach the window the user is in: real input (SendInput) through the
// program's own message routing, with real documents and the Search and replace dialog.
#include "DocumentTestSupport.h"
#include "RealInput.h"

#include "editor/frmSearch.h"
#include "shell/MessageRouting.h"
#include "base/ShortcutKeys.h"
#include "base/WindowMenu.h"

namespace {

using real_input::Mouse;
using real_input::Press;
using real_input::Type;

// The buffer allows one extra character for the terminator. It is then cut to the count
// GetWindowTextW copied, which drops the terminator.
std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

class KeyRouting : public Documents {
protected:
    // The status callback collects the dialog's messages in statuses. The main window is brought
    // to the foreground so that input from SendInput reaches this program.
    void SetUp() override {
        Documents::SetUp();
        search = std::make_unique<frmSearch>([this](const std::wstring& text) { statuses.push_back(text); });
        ASSERT_TRUE(search->Create(main->Handle()));
        documents->search = search.get();
        SetForegroundWindow(main->Handle());
    }
    // The dialog is detached from the documents before it is destroyed, so the documents never
    // point at a destroyed window.
    void TearDown() override {
        documents->search = nullptr;
        search.reset();
        Documents::TearDown();
    }
    // Runs what is queued as the program's message loop does.
    void Run() {
        MSG message;
        // SendInput's events arrive through the queue, so the queue is drained four times, with 40
        // ms pauses between rounds, to let late messages in. RouteBeforeDispatch gets each message
        // first, with the search dialog as the one extra window. When it returns true, the message
        // is neither translated nor dispatched.
        for (int round = 0; round < 4; ++round) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (RouteBeforeDispatch(main.get(), {search->Handle()}, message)) continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            Sleep(40);
        }
    }
    // The queue runs before returning, so the new document's activation has been handled when the
    // test goes on.
    frmDocument* Open(const std::wstring& name, const std::string& content) {
        frmDocument* document = documents->OpenExternalFile(File(name, content));
        Run();
        return document;
    }
    HWND SearchBox() const { return GetDlgItem(search->Handle(), 103); }
    std::unique_ptr<frmSearch> search;
    std::vector<std::wstring> statuses;
};

}  // namespace

TEST_F(KeyRouting, CtrlFBringsTheOpenSearchWindowForwardWithTheFocus) {
    frmDocument* document = Open(L"keys_find.cpp", "abc abc\r\n");
    ASSERT_TRUE(document);
    document->ExecuteMenuCommand(L"mnuEditFind");
    Run();
    ASSERT_TRUE(IsWindowVisible(search->Handle()));
    document->tBox().SetFocus();
    Run();
    ASSERT_EQ(GetFocus(), document->tBox().hWnd());
    // Ctrl+F comes as real key presses while the editor has the focus. The focus must move to the
    // Find box, so the typed letters land there and the document line stays as it was.
    Press('F', {VK_CONTROL});
    Run();
    Type(L"xyz");
    Run();
    EXPECT_EQ(TextOf(SearchBox()), L"xyz");
    EXPECT_EQ(document->tBox().Line(1), L"abc abc");
}

TEST_F(KeyRouting, EditingKeysBelongToTheFocusedWindow) {
    frmDocument* document = Open(L"keys_edit.cpp", "abcdef\r\n");
    ASSERT_TRUE(document);
    document->tBox().SetFocus();
    document->tBox().SetSelection(1, 1, 1, 1, 0);
    Run();
    Press(VK_DELETE);  // with nothing selected: deletes forward
    Run();
    EXPECT_EQ(document->tBox().Line(1), L"bcdef");

    // In the Find box, Del, Ctrl+C and Ctrl+V edit the Find box, not the document.
    document->ExecuteMenuCommand(L"mnuEditFind");
    Run();
    SetWindowTextW(SearchBox(), L"find me");
    HWND box = GetFocus();
    // The caret goes to the start of the Find box, so Delete removes the "f" and leaves "ind me".
    SendMessageW(box, EM_SETSEL, 0, 0);
    Press(VK_DELETE);
    Run();
    EXPECT_EQ(TextOf(SearchBox()), L"ind me");
    // The whole text is selected and copied; End clears the selection, so the paste appends a
    // second "ind me".
    SendMessageW(box, EM_SETSEL, 0, -1);
    Press('C', {VK_CONTROL});
    Press(VK_END);
    Press('V', {VK_CONTROL});
    Run();
    EXPECT_EQ(TextOf(SearchBox()), L"ind meind me");
    EXPECT_EQ(document->tBox().Line(1), L"bcdef");
}

TEST_F(KeyRouting, AWindowThatKeepsFunctionKeysGetsF4) {
    int shown = 0;
    main->Commands().Register(L"mnuFileProperties", [&](int) { ++shown; });
    // A drop-down list opens on F4 when the key reaches it.
    HWND list = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0, 120, 200,
                                main->Handle(), nullptr, nullptr, nullptr);
    ASSERT_TRUE(list);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
    // Without the property, F4 runs the menu's mnuFileProperties command once and the list stays
    // closed. With the property, F4 reaches the list, which opens and runs no command. Each pass
    // closes the list first.
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps ? "keeps F4" : "the main menu's F4");
        if (keeps) SetPropW(list, kKeepsFunctionKeys, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1)));
        shown = 0;
        SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
        SetFocus(list);
        Run();
        Press(VK_F4);
        Run();
        EXPECT_EQ(shown, keeps ? 0 : 1);
        EXPECT_EQ(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0) != 0, keeps);
    }
    SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
    // The property is removed before the window is destroyed, as window properties must be.
    RemovePropW(list, kKeepsFunctionKeys);
    DestroyWindow(list);
    main->Commands().Unregister(L"mnuFileProperties");
}

TEST_F(KeyRouting, TheSearchWindowTakesDialogKeys) {
    frmDocument* document = Open(L"keys_dialog.cpp", "one two one\r\n");
    ASSERT_TRUE(document);
    document->ExecuteMenuCommand(L"mnuEditFind");
    Run();
    Type(L"two");
    // Enter presses the default button. The dialog reports "String found" through the status
    // callback, and the match is selected in the document.
    Press(VK_RETURN);  // the default button, "&Find"
    Run();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), L"String found");
    EXPECT_EQ(document->tBox().SelText(), L"two");
    HWND wholeWord = nullptr;
    for (HWND child = GetWindow(search->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (TextOf(child) == L"Find Whole Word &Only") wholeWord = child;
    ASSERT_TRUE(wholeWord);
    Press('O', {VK_MENU});  // Alt+O: "Find Whole Word &Only"
    Run();
    EXPECT_EQ(SendMessageW(wholeWord, BM_GETCHECK, 0, 0), BST_CHECKED);
    Press(VK_ESCAPE);  // Cancel
    Run();
    EXPECT_FALSE(IsWindowVisible(search->Handle()));
}

// Tiling puts both documents in view, and the other document is made active, so the click lands on
// an inactive editor.
TEST_F(KeyRouting, AQuickClickIntoAnInactiveEditorLeavesNoDragSelect) {
    frmDocument* clicked = Open(L"click_target.cpp", "first line\r\nsecond line\r\nthird line\r\n");
    frmDocument* active = Open(L"click_active.cpp", "x\r\n");
    ASSERT_TRUE(clicked && active);
    SendMessageW(main->ClientWindow(), WM_MDITILE, MDITILE_VERTICAL, 0);
    SendMessageW(main->ClientWindow(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(active->Handle()), 0);
    Run();
    // Where a column of a line of plain letters starts, in the editor's client pixels.
    const SourceEditor& editor = clicked->tBox();
    // A column's x is the left margin, less the horizontal scroll, plus the column times the
    // character width.
    const auto columnX = [&](int column) { return editor.LeftMargin() - editor.ScrollX() + column * editor.CharWidth(); };
    POINT at{columnX(2), 4};
    ClientToScreen(clicked->tBox().hWnd(), &at);
    SetCursorPos(at.x, at.y);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    Mouse(MOUSEEVENTF_LEFTUP);  // a click with no time in between, as a touchpad makes it
    Run();
    POINT later{columnX(5), 2 * 16 + 4};
    ClientToScreen(clicked->tBox().hWnd(), &later);
    SetCursorPos(later.x, later.y);
    Mouse(MOUSEEVENTF_MOVE);
    Run();
    EXPECT_TRUE(clicked->tBox().NoSelection());
    EXPECT_EQ(clicked->tBox().LineNum(), 1);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(KeyRouting, TheSearchWindowFollowsTheActiveDocumentAndOutlivesItsTarget) {
    frmDocument* first = Open(L"follow_first.cpp", "needle\r\n");
    ASSERT_TRUE(first);
    first->ExecuteMenuCommand(L"mnuEditFind");
    search->SetSearchText(L"needle");
    // The No is queued for any question the close asks, so the document closes without being
    // saved.
    prompter.answers = {IDNO};
    SendMessageW(first->Handle(), WM_CLOSE, 0, 0);
    Run();
    ASSERT_EQ(documents->Documents().size(), 0u);
    // With no documents left, FindFirst returns false. Once a second document has the focus, the
    // same search text is found in that document.
    EXPECT_FALSE(search->FindFirst(false));  // nothing to search, and nothing touched
    frmDocument* second = Open(L"follow_second.cpp", "hay needle\r\n");
    ASSERT_TRUE(second);
    second->tBox().SetFocus();
    Run();
    EXPECT_TRUE(search->FindFirst(false));
    EXPECT_EQ(second->tBox().SelText(), L"needle");
}

// The document's one line holds 2000 "q" characters, so a 1500-character search text has room to
// match whole.
TEST_F(KeyRouting, ReplaceModeLayoutAndItsButtons) {
    frmDocument* document = Open(L"replace_layout.cpp", std::string(2000, 'q') + "\r\n");
    ASSERT_TRUE(document);
    search->InitDialog(*document, false);
    auto bottomOf = [](HWND window) {
        RECT place;
        GetWindowRect(window, &place);
        return place.bottom;
    };
    auto topOf = [](HWND window) {
        RECT place;
        GetWindowRect(window, &place);
        return place.top;
    };
    HWND replaceBox = GetDlgItem(search->Handle(), 104);
    HWND wholeWord = nullptr, matchCase = nullptr;
    for (HWND child = GetWindow(search->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (TextOf(child) == L"Find Whole Word &Only") wholeWord = child;
        if (TextOf(child) == L"Match Ca&se") matchCase = child;
    }
    ASSERT_TRUE(wholeWord && matchCase);
    EXPECT_GE(topOf(wholeWord), bottomOf(replaceBox) - 200);  // below the replace box, not over it
    EXPECT_GE(topOf(wholeWord) + 2, topOf(replaceBox) + 24);
    EXPECT_GE(topOf(matchCase), bottomOf(wholeWord) - 4);
    RECT dialog;
    GetWindowRect(search->Handle(), &dialog);
    EXPECT_LE(bottomOf(matchCase), dialog.bottom);
    // Nothing to find: Replace All stays off; a search text turns it on.
    HWND replaceAll = GetDlgItem(search->Handle(), 102);
    search->SetSearchText(L"");
    EXPECT_FALSE(IsWindowEnabled(replaceAll));
    search->SetSearchText(L"q");
    EXPECT_TRUE(IsWindowEnabled(replaceAll));
    // Search texts are not cut at a thousand characters.
    search->SetSearchText(std::wstring(1500, L'q'));
    EXPECT_TRUE(search->FindFirst(false));
    EXPECT_EQ(document->tBox().SelText().size(), 1500u);
}

// Both files are named same.cpp, in different folders, so their windows share a caption. Each
// Delete must change only the active document.
TEST_F(KeyRouting, CommandsReachTheActiveWindowNotOneWithTheSameCaption) {
    const std::wstring folder = TempPath(L"same_a");
    const std::wstring other = TempPath(L"same_b");
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW(other.c_str(), nullptr);
    frmDocument* first = documents->OpenExternalFile(TempFile(L"same_a\\same.cpp", "first\r\n"));
    frmDocument* second = documents->OpenExternalFile(TempFile(L"same_b\\same.cpp", "second\r\n"));
    ASSERT_TRUE(first && second);
    files.push_back(first->m_FileName);
    files.push_back(second->m_FileName);
    SendMessageW(main->ClientWindow(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->Handle()), 0);
    Run();
    ASSERT_EQ(main->GetActiveForm(), first->Handle());
    first->tBox().SetSelection(1, 1, 1, 3, 0);
    main->RunCommand(L"mnuEditDelete");
    EXPECT_EQ(first->tBox().Line(1), L"rst");
    EXPECT_EQ(second->tBox().Line(1), L"second");
    SendMessageW(main->ClientWindow(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second->Handle()), 0);
    Run();
    second->tBox().SetSelection(1, 1, 1, 2, 0);
    main->RunCommand(L"mnuEditDelete");
    EXPECT_EQ(second->tBox().Line(1), L"econd");
    EXPECT_EQ(first->tBox().Line(1), L"rst");
    // One No is queued for each document's question during UnloadAll.
    prompter.answers = {IDNO, IDNO};
    documents->UnloadAll();
    Run();
    RemoveDirectoryW(folder.c_str());
    RemoveDirectoryW(other.c_str());
}

TEST_F(KeyRouting, TheWindowMenuReturnsToTheLineAndTheStatusBarFollows) {
    std::string lines;
    for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\r\n";
    frmDocument* first = Open(L"menu_first.cpp", lines);
    ASSERT_TRUE(first);
    first->tBox().MoveToLine(12);
    frmDocument* second = Open(L"menu_second.cpp", "a\r\nb\r\n");
    ASSERT_TRUE(second);
    second->tBox().MoveToLine(2);
    Run();
    EXPECT_EQ(main->StatusText(), L"Line 2 Col 1");
    main->Menus();  // the list is rebuilt when the menu opens
    main->ApplyMenuRules(L"mnuWindow");
    MenuItem* entry = main->Menus().Find(L"mnuWindowEl", 1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->caption, L"&2 menu_first.cpp");
    main->RunCommand(L"mnuWindowEl", 1);
    Run();
    EXPECT_EQ(main->GetActiveForm(), first->Handle());
    EXPECT_EQ(GetFocus(), first->tBox().hWnd());
    EXPECT_EQ(first->tBox().LineNum(), 12);
    EXPECT_EQ(main->StatusText(), L"Line 12 Col 1");
    // Undo moves the cursor: the status bar says where to.
    first->tBox().MoveToLine(20);
    first->tBox().TypeText(L"x");
    first->tBox().MoveToLine(3);
    ASSERT_TRUE(first->tBox().Undo());
    EXPECT_EQ(main->StatusText(), L"Line 20 Col 1");
}
