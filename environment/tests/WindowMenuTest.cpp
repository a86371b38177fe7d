/*
 * Tests the window-menu model against a fake window source. The fixture builds a Window menu with
 * a hidden separator and ten hidden numbered slots. Each test fills the fake's tagged windows and
 * stacking order, calls CreateWindowMenu, and then checks the captions, the visibility and the
 * handles the lookups return. The fake records the handle that BringToTop receives, so a click on
 * an entry can be checked without any real window.
 */
#include "ShellTestSupport.h"

#include "base/WindowMenu.h"

namespace {

// Hands back its public lists as they are at each call, so a test can change them between calls,
// as the erase in the second test does to check a lookup without a rebuild.
class FakeWindows final : public WindowSource {
public:
    std::vector<DocWindow> windows;
    std::vector<HWND> stacking;
    HWND broughtToTop = nullptr;
    std::vector<DocWindow> TaggedWindows() override { return windows; }
    std::vector<HWND> StackingWindows() override { return stacking; }
    void BringToTop(HWND window) override { broughtToTop = window; }
};

// Gives handles that are never real windows but differ for each n (Fake(3) is 0x1003); they are
// only compared by value.
HWND Fake(int n) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1000 + n)); }

class WindowList : public ::testing::Test {
protected:
    void SetUp() override {
        MenuItem& window = menus.Add(menus.Root(), L"mnuWindow", L"&Window");
        menus.AddSeparator(window, L"mnuWindowSep").visible = false;
        // Slots are indexed 0 to 9; the first test expects 0 to 8 to be filled and 9 to stay
        // hidden.
        for (int i = 0; i <= 9; ++i) menus.Add(window, L"mnuWindowEl", L"", L"", i).visible = false;
    }
    MenuModel menus;
    FakeWindows windows;
    mdlWindowMenu list{menus, windows};
};

}  // namespace

TEST_F(WindowList, ShowsNineInStackingOrderAndTheFirstIsActive) {
    for (int i = 0; i < 10; ++i) {
        windows.windows.push_back({Fake(i), L"file" + std::to_wstring(i) + L".cpp", WindowTag::Code});
        // Inserting at the front puts Fake(9) first in stacking, so slot 0 reads "&1 file9.cpp"
        // and slot 8 reads "&9 file1.cpp".
        windows.stacking.insert(windows.stacking.begin(), Fake(i));  // last is topmost
    }
    list.CreateWindowMenu(true);
    EXPECT_EQ(menus.Find(L"mnuWindowEl", 0)->caption, L"&1 file9.cpp");
    EXPECT_EQ(menus.Find(L"mnuWindowEl", 8)->caption, L"&9 file1.cpp");
    EXPECT_TRUE(menus.Find(L"mnuWindowEl", 8)->visible);
    EXPECT_FALSE(menus.Find(L"mnuWindowEl", 9)->visible);  // the tenth is not listed
    EXPECT_TRUE(menus.Find(L"mnuWindowSep")->visible);
    EXPECT_EQ(list.GetActiveForm(), Fake(9));
    EXPECT_EQ(list.FindFormFromWindowMenu(1), Fake(8));
    list.WhenClickOnWindowMenu(1);  // Next
    EXPECT_EQ(windows.broughtToTop, Fake(8));
}

TEST_F(WindowList, WindowsWithTheSameCaptionAreEachTheirOwnEntry) {
    windows.windows = {{Fake(1), L"same", WindowTag::Code}, {Fake(2), L"same", WindowTag::Form}, {Fake(3), L"Project", WindowTag::Project}};
    windows.stacking = {Fake(2), Fake(1)};
    list.CreateWindowMenu(true);
    EXPECT_EQ(list.GetActiveForm(), Fake(2));
    EXPECT_EQ(list.FindFormFromWindowMenu(1), Fake(1));
    EXPECT_EQ(list.FindFirstForm(WindowTag::Code), Fake(1));
    EXPECT_EQ(list.FindFirstForm(WindowTag::Form), Fake(2));
    EXPECT_EQ(list.FindFirstForm(WindowTag::Project), Fake(3));
    // A window that has gone is no longer found, even before the list is rebuilt.
    windows.windows.erase(windows.windows.begin() + 1);
    EXPECT_EQ(list.FindFormFromWindowMenu(0), nullptr);
}

TEST_F(WindowList, NothingOpenMeansNoActiveDocument) {
    list.CreateWindowMenu(true);
    EXPECT_FALSE(menus.Find(L"mnuWindowSep")->visible);
    EXPECT_EQ(list.GetActiveForm(), nullptr);
    EXPECT_EQ(list.FindFormFromWindowMenu(12), nullptr);
}
