/*
 * Tests the common dialog helpers: turning a '|' filter into its NUL-separated form, reading
 * single and multiple selections, the open, save and colour dialogs as the fixture's prompter
 * records them, and the real open dialog answered from a second thread.
 */
#include "ShellTestSupport.h"

#include "base/CommonDialog.h"

using namespace mdlCommonDialog;

TEST(CommonDialogs, FiltersInWindowsForm) {
    // A literal holding NULs needs an explicit length, here 12. Each '|' becomes a NUL and the
    // list ends with two; a trailing '|' adds no empty pair.
    EXPECT_EQ(FilterForWindows(L"Text|*.txt"), std::wstring(L"Text\0*.txt\0\0", 12));
    EXPECT_EQ(FilterForWindows(L"Text|*.txt|"), std::wstring(L"Text\0*.txt\0\0", 12));
}

TEST(CommonDialogs, SelectionsYieldOneFullPathPerCall) {
    // A multiple selection is the folder and then each name, each ended by a NUL.
    // GetFirstSelectedFile joins the folder and the first name with a backslash, and
    // GetNextSelectedFile goes on from there, giving empty once none is left. A plain path comes
    // back whole.
    const std::wstring multiple(L"C:\\work\0a.cpp\0b.h\0", 18);
    EXPECT_EQ(GetFirstSelectedFile(multiple), L"C:\\work\\a.cpp");
    EXPECT_EQ(GetNextSelectedFile(), L"C:\\work\\b.h");
    EXPECT_EQ(GetNextSelectedFile(), L"");
    EXPECT_EQ(GetFirstSelectedFile(L"C:\\one\\x.cpp"), L"C:\\one\\x.cpp");
    EXPECT_EQ(GetNextSelectedFile(), L"");
    EXPECT_EQ(GetFirstSelectedFile(L""), L"");
}

TEST_F(ShellTest, OpenRemembersTheFolderAndSaveAsksTheTwoQuestions) {
    ForgetFolder();
    prompter.fileAnswers = {L"C:\\projects\\app\\main.cpp", L""};
    // The final true sets OFN_NOCHANGEDIR; the second call passes false and the flag is absent.
    EXPECT_EQ(OpenDialog(L"C++|*.cpp", L"Open", L"", L"", true), L"C:\\projects\\app\\main.cpp");
    EXPECT_EQ(prompter.fileDialogs[0].flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR),
              static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR));
    EXPECT_EQ(RememberedFolder(), L"C:\\projects\\app\\");
    // An empty starting folder (or the current one) gives way to the remembered one.
    OpenDialog(L"C++|*.cpp", L"Open", L"", L"", false);
    EXPECT_EQ(prompter.fileDialogs[1].folder, L"C:\\projects\\app\\");
    EXPECT_FALSE(prompter.fileDialogs[1].flags & OFN_NOCHANGEDIR);
    SaveDialog(L"All files (*.*)|*.*", L"Save file as...", L"D:\\other", L"x.cpp");
    EXPECT_EQ(prompter.fileDialogs[2].folder, L"D:\\other");
    EXPECT_EQ(prompter.fileDialogs[2].flags & (OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT),
              static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_CREATEPROMPT));
    EXPECT_EQ(prompter.fileDialogs[2].proposed, L"x.cpp");
    OpenDialog_Multiple(L"All|*.*", L"Add files", L"C:\\x");
    EXPECT_TRUE(prompter.fileDialogs[3].flags & OFN_ALLOWMULTISELECT);
    // The multiple-selection dialog gets a buffer of 2048 characters.
    EXPECT_EQ(prompter.fileDialogs[3].bufferSize, 2048u);
    COLORREF color = 0;
    EXPECT_TRUE(ColorDialog(color));
    EXPECT_EQ(color, RGB(1, 2, 3));
}

#include <dlgs.h>

#include <atomic>
#include <thread>

TEST(CommonDialogs, TheDialogsBufferGivesPathsWithoutNuls) {
    struct Case {
        std::wstring buffer;
        std::wstring expected;
    };
    // Trailing NULs are dropped but the separators inside a multiple selection stay, 17 characters
    // kept. A buffer of only NULs gives empty, and a full buffer with no NUL is taken whole.
    const Case cases[] = {
        {std::wstring(L"C:\\a\\x.cpp\0\0\0\0", 14), L"C:\\a\\x.cpp"},
        {std::wstring(L"C:\\work\0a.cpp\0b.h\0\0\0", 20), std::wstring(L"C:\\work\0a.cpp\0b.h", 17)},
        {std::wstring(L"\0\0", 2), L""},
        {std::wstring(L"C:\\full", 7), L"C:\\full"},  // no room left for the NULs
    };
    for (const Case& c : cases) EXPECT_EQ(SelectionFromBuffer(c.buffer.data(), c.buffer.size()), c.expected);
}

// The real open dialog, answered by a second thread as a user would: the path it gives
// must be the path, with nothing after it.
TEST(CommonDialogs, TheRealOpenDialogGivesThePathAsChosen) {
    const std::wstring path = TempPath(L"real_dialog.cpp");
    { HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr); CloseHandle(file); }
    std::atomic<bool> done{false};
    // Looks up to 200 times, 50 ms apart (about ten seconds), for a visible window with the
    // request's title. It then types the path into the file name box, cmb13 when the dialog has
    // one and edt1 otherwise, and posts OK so this thread never waits on the dialog.
    std::thread user([&] {
        for (int i = 0; i < 200 && !done; ++i) {
            HWND dialog = FindWindowW(nullptr, L"Quillon real dialog test");
            if (dialog && IsWindowVisible(dialog)) {
                HWND name = GetDlgItem(dialog, cmb13) ? GetDlgItem(dialog, cmb13) : GetDlgItem(dialog, edt1);
                SetWindowTextW(name, path.c_str());
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(50);
        }
    });
    FileDialogRequest request;
    request.filter = FilterForWindows(L"All files (*.*)|*.*");
    request.title = L"Quillon real dialog test";
    request.flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    request.bufferSize = 255;
    SystemPrompter real;
    const std::wstring chosen = real.FileDialog(request);
    // Set before the join so the thread stops looking if the dialog returned before it was found.
    done = true;
    user.join();
    EXPECT_EQ(chosen, path);
    EXPECT_EQ(chosen.find(L'\0'), std::wstring::npos);
    DeleteFileW(path.c_str());
}
