// "Select help file:" with the help files the current add-in lists: none, one, several.
#include "AddInTestSupport.h"

#include "help/frmSelectHelp.h"

namespace {

// The id handed to SetCurrentAddIn once the add-in is loaded.
constexpr long kInProcId = 7;

class SelectHelpTest : public AddInTest {
protected:
    // Writes the add-in file naming the in-process add-in and loads it, tells it to list the given
    // number of help files (it must answer "ok"), then makes it the current add-in that the dialog
    // asks.
    void ListHelpFiles(int rows) {
        WriteAddInFile(L"1", {kInProcAddIn});
        Load();
        ASSERT_EQ(Run(1, L"HelpRows|" + std::to_wstring(rows)), L"ok");
        host->SetCurrentAddIn(kInProcId);
    }
};

TEST_F(SelectHelpTest, NoneOrOneHelpFileNeedsNoDialog) {
    struct Case {
        int rows;
        std::wstring choice;
    };
    // With 0 or 1 files, InitDialog returns that count and creates no window; Choice is empty or
    // the single file, and SelectHelpFile returns the same without calling the show callback,
    // which fails the test if it runs.
    for (const Case& c : {Case{0, L""}, Case{1, L"a.hlp"}}) {
        SCOPED_TRACE(c.rows);
        ListHelpFiles(c.rows);
        frmSelectHelp dialog(*host);
        EXPECT_EQ(dialog.InitDialog(main->Handle()), c.rows);
        EXPECT_EQ(dialog.Handle(), nullptr);
        EXPECT_EQ(dialog.Choice(), c.choice);
        EXPECT_EQ(SelectHelpFile(*host, main->Handle(), [](frmSelectHelp&) { ADD_FAILURE() << "shown"; }), c.choice);
        EXPECT_NE(Events(1).find(L"\n167|||\n"), std::wstring::npos);  // asked with empty arguments
        // Unloaded at the end of each round, so the next round loads a fresh copy.
        host->UnloadAddins();
    }
}

TEST_F(SelectHelpTest, SeveralAreListedCentredWithTheFirstSelected) {
    ListHelpFiles(3);
    frmSelectHelp dialog(*host);
    ASSERT_EQ(dialog.InitDialog(main->Handle()), 3);
    ASSERT_NE(dialog.Handle(), nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
    wchar_t caption[64] = {};
    GetWindowTextW(dialog.Handle(), caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Select help file:");
    HWND label = FindWindowExW(dialog.Handle(), nullptr, L"STATIC", nullptr);
    GetWindowTextW(label, caption, 64);
    EXPECT_EQ(std::wstring(caption), L"&Select help context:");
    ASSERT_EQ(dialog.RowCount(), 3);
    EXPECT_EQ(dialog.RowText(0), L"Test help A");
    EXPECT_EQ(dialog.RowText(2), L"Test help C");
    EXPECT_EQ(dialog.SelectedRow(), 0);
    RECT place{};
    GetWindowRect(dialog.Handle(), &place);
    // Integer halving of the edges can be off by one pixel, hence the tolerance of 1.
    EXPECT_NEAR((place.left + place.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((place.top + place.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

TEST_F(SelectHelpTest, EnterOrADoubleClickChoosesAndClosingChoosesNothing) {
    ListHelpFiles(3);
    struct Case {
        const char* name;
        int row;
        std::function<void(frmSelectHelp&)> act;
        std::wstring choice;
    };
    // Each case selects a row and then acts. The keys and WM_CLOSE are posted, while the
    // double-click notification is sent straight to the dialog. Enter and a double-click return
    // that row's file; closing and Escape return nothing.
    const Case cases[] = {
        {"Enter", 2,
         [](frmSelectHelp& dialog) {
             HWND list = FindWindowExW(dialog.Handle(), nullptr, L"LISTBOX", nullptr);
             PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
             PostMessageW(list, WM_KEYUP, VK_RETURN, 0);
         },
         L"c.chm"},
        {"double-click", 1,
         [](frmSelectHelp& dialog) {
             HWND list = FindWindowExW(dialog.Handle(), nullptr, L"LISTBOX", nullptr);
             SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
                          reinterpret_cast<LPARAM>(list));
         },
         L"b.hlp"},
        {"closed", 1, [](frmSelectHelp& dialog) { PostMessageW(dialog.Handle(), WM_CLOSE, 0, 0); }, L""},
        {"Escape", 2,
         [](frmSelectHelp& dialog) {
             HWND list = FindWindowExW(dialog.Handle(), nullptr, L"LISTBOX", nullptr);
             PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0);
         },
         L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        HWND window = nullptr;
        const std::wstring choice = SelectHelpFile(*host, main->Handle(), [&](frmSelectHelp& dialog) {
            shown = IsWindowVisible(dialog.Handle()) != FALSE;
            window = dialog.Handle();
            dialog.SelectRow(c.row);
            c.act(dialog);
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(choice, c.choice);
        // After every case the dialog window is destroyed and the main window is enabled again.
        EXPECT_FALSE(IsWindow(window));  // gone with the choice
        EXPECT_TRUE(IsWindowEnabled(main->Handle()));
    }
}

}  // namespace
