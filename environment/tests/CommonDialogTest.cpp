#include "ShellTestSupport.h"

#include "shell/CommonDialog.h"

using namespace mdlCommonDialog;

TEST(CommonDialogs, FiltersInWindowsForm) {
    EXPECT_EQ(FilterForWindows(L"Text|*.txt"), std::wstring(L"Text\0*.txt\0\0", 12));
    EXPECT_EQ(FilterForWindows(L"Text|*.txt|"), std::wstring(L"Text\0*.txt\0\0", 12));
}

TEST(CommonDialogs, SelectionsYieldOneFullPathPerCall) {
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
    EXPECT_EQ(prompter.fileDialogs[3].bufferSize, 2048u);
    COLORREF color = 0;
    EXPECT_TRUE(ColorDialog(color));
    EXPECT_EQ(color, RGB(1, 2, 3));
}
