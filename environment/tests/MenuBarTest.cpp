// The designed menu bar with its own drop-downs, driven by the real mouse: a press opens a
// drop-down, moves select and open nested ones, a release on a final item reports it and
// closes everything, a release on a separator or a sub-menu's item keeps tracking.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RealInput.h"
#include "designer/MenuBar.h"
#include "designer/frmMenuPopup.h"
#include "designer/MenuLayout.h"

namespace {

// Builds a real File/Edit/Help menu bar inside a visible host window and records each reported
// click as a text and id pair.
class DesignedMenuBar : public ::testing::Test {
protected:
    void SetUp() override {
        host = CreateWindowExW(0, L"STATIC", L"menu host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 300, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(bar.Create(host));
        // The first argument is the parent id, where 0 is the bar itself, and the third is the
        // item's own id; Recent (5) holds the two nested items 6 and 7.
        bar.AddItem(0, L"&File", 1, 0);
        bar.AddItem(1, L"&New", 2, 0);
        bar.AddItem(1, L"-", 3, 0);
        // Save &As (1) and &Print (2) differ from the other items in the last argument, and the
        // grayed-item test expects Print to report nothing.
        bar.AddItem(1, L"Save &As", 4, 1);
        bar.AddItem(1, L"&Recent", 5, 0);
        bar.AddItem(5, L"one.form", 6, 0);
        bar.AddItem(5, L"two.form", 7, 0);
        bar.AddItem(1, L"&Print", 8, 2);
        bar.AddItem(0, L"&Edit", 9, 0);
        bar.AddItem(9, L"&Undo", 10, 0);
        bar.AddItem(0, L"&Help", 11, 0);
        // The bar is laid out 480 pixels wide and exactly one menu height tall.
        MoveWindow(bar.Handle(), 0, 0, 480, bar.MenuHeight(), TRUE);
        bar.MenuClick = [this](const std::wstring& text, long id) { clicks.emplace_back(text, id); };
        // Pending messages are processed so that the bar is laid out before any input arrives.
        real_input::Pump();
    }
    void TearDown() override {
        // The real left button is always released, so a test that fails while the button is
        // pressed does not leave it held for the next test.
        real_input::Mouse(MOUSEEVENTF_LEFTUP);
        real_input::Pump();
        DestroyWindow(host);
    }

    const clsMenuItem& OnBar(size_t index) const { return *bar.Root().SubItems[index]; }
    void MouseToBarItem(size_t index) {
        const clsMenuItem& item = OnBar(index);
        // Moves the pointer to the horizontal middle of the bar item, slightly above the vertical
        // middle of the bar.
        real_input::MouseTo(bar.Handle(), (item.xStart + item.xEnd) / 2, bar.MenuHeight() / 2 - 2);
    }
    frmMenuPopup* DropDown(const std::wstring& key) const { return bar.OpenDropDowns().Find(key); }
    // The pointer to the middle of the drop-down's item with the identifier.
    void MouseToItem(const std::wstring& key, long id) {
        frmMenuPopup* popup = DropDown(key);
        ASSERT_NE(popup, nullptr) << "no drop-down " << std::string(key.begin(), key.end());
        for (const auto& item : popup->Menu().SubItems)
            if (item->id == id) {
                // The target is the middle of the drop-down's width and the middle of the item's
                // band between yStart and yEnd.
                real_input::MouseTo(popup->Handle(), popup->Size().width / 2, (item->yStart + item->yEnd) / 2);
                return;
            }
        FAIL() << "no item " << id;
    }
    void Press() {
        real_input::Mouse(MOUSEEVENTF_LEFTDOWN);
        real_input::Pump();
    }
    void Release() {
        real_input::Mouse(MOUSEEVENTF_LEFTUP);
        real_input::Pump();
    }
    // Returns false both when no drop-down is open under the key and when one exists but is
    // hidden.
    bool Shown(const std::wstring& key) const {
        const frmMenuPopup* popup = DropDown(key);
        return popup && IsWindowVisible(popup->Handle());
    }

    HWND host = nullptr;
    MenuBar bar;
    std::vector<std::pair<std::wstring, long>> clicks;
};

}  // namespace

TEST_F(DesignedMenuBar, PressOpensTheDropDownANestedItemOpensItsOwnAndReleaseReportsTheItem) {
    MouseToBarItem(0);
    Press();
    EXPECT_TRUE(bar.Tracking());
    // The press captures the mouse, so moves over the drop-downs and outside them still reach the
    // bar.
    EXPECT_EQ(GetCapture(), bar.Handle());
    EXPECT_TRUE(OnBar(0).Selected);
    ASSERT_TRUE(Shown(L"&File1"));
    RECT barPlace{}, dropPlace{};
    GetWindowRect(bar.Handle(), &barPlace);
    GetWindowRect(DropDown(L"&File1")->Handle(), &dropPlace);
    // The drop-down opens 5 pixels left of the item's start and directly under the bar.
    EXPECT_EQ(dropPlace.left, barPlace.left + OnBar(0).xStart - 5);
    EXPECT_EQ(dropPlace.top, barPlace.top + bar.MenuHeight()) << "right below the bar";
    EXPECT_EQ(GetWindow(DropDown(L"&File1")->Handle(), GW_OWNER), host) << "owned by the bar's window";

    MouseToItem(L"&File1", 5);
    ASSERT_TRUE(Shown(L"&Recent11"));
    EXPECT_TRUE(bar.Root().Find(5)->Selected);
    MouseToItem(L"&Recent11", 7);
    EXPECT_TRUE(bar.Root().Find(7)->Selected);
    EXPECT_TRUE(bar.Root().Find(5)->Selected) << "the way there stays selected";
    EXPECT_TRUE(clicks.empty());

    Release();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, L"two.form");
    EXPECT_EQ(clicks[0].second, 7);
    // A release on a final item closes every drop-down, ends tracking, gives up the capture and
    // clears the selections along the path.
    EXPECT_TRUE(bar.OpenDropDowns().Empty());
    EXPECT_FALSE(bar.Tracking());
    EXPECT_NE(GetCapture(), bar.Handle());
    EXPECT_FALSE(OnBar(0).Selected);
    EXPECT_FALSE(bar.Root().Find(5)->Selected);
}

TEST_F(DesignedMenuBar, ReleaseOnASeparatorOrASubMenusItemKeepsTheMenusOpen) {
    MouseToBarItem(0);
    Press();
    MouseToItem(L"&File1", 2);
    MouseToItem(L"&File1", 3);  // the separator: nothing selected
    EXPECT_FALSE(bar.Root().Find(2)->Selected);
    // The release happens over the separator, so nothing is reported and tracking goes on.
    Release();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(bar.Tracking());
    EXPECT_TRUE(Shown(L"&File1"));

    // Still tracking after the release: moves go on selecting, without a button held.
    MouseToItem(L"&File1", 5);
    EXPECT_TRUE(Shown(L"&Recent11"));
    Press();
    Release();
    EXPECT_TRUE(clicks.empty()) << "the item only opens its sub-menu";
    EXPECT_TRUE(Shown(L"&Recent11"));

    // Back to an item above closes the nested drop-down; a release there reports it.
    MouseToItem(L"&File1", 4);
    EXPECT_FALSE(Shown(L"&Recent11"));
    EXPECT_FALSE(bar.Root().Find(5)->Selected);
    Press();
    Release();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(std::wstring(L"Save &As"), 4L));
}

TEST_F(DesignedMenuBar, MovingAlongTheBarSwitchesDropDownsAndAReleaseElsewhereClosesThem) {
    MouseToBarItem(0);
    Press();
    MouseToItem(L"&File1", 5);
    ASSERT_TRUE(Shown(L"&Recent11"));
    // Moving onto Edit on the bar replaces all of File's drop-downs, including the nested one,
    // with Edit's own drop-down.
    MouseToBarItem(1);
    EXPECT_TRUE(Shown(L"&Edit1"));
    EXPECT_EQ(bar.OpenDropDowns().Count(), 1u) << "File's drop-downs closed";
    EXPECT_FALSE(OnBar(0).Selected);
    EXPECT_TRUE(OnBar(1).Selected);
    EXPECT_FALSE(bar.Root().Find(5)->Selected);

    // Off the drop-downs, the last one keeps its selection; a release out there ends it all.
    MouseToItem(L"&Edit1", 10);
    real_input::MouseTo(host, 400, 250);
    EXPECT_TRUE(bar.Root().Find(10)->Selected);
    // A release outside every drop-down ends tracking without reporting an item.
    Release();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(bar.OpenDropDowns().Empty());
    EXPECT_FALSE(bar.Tracking());
    EXPECT_FALSE(OnBar(1).Selected);
}

TEST_F(DesignedMenuBar, AFinalItemOnTheBarIsACommandAndAGrayedItemReportsNothing) {
    // Help has no items, so pressing it opens nothing and the release reports it as a command.
    MouseToBarItem(2);
    Press();
    EXPECT_TRUE(bar.OpenDropDowns().Empty());
    Release();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(std::wstring(L"&Help"), 11L));
    EXPECT_FALSE(bar.Tracking());

    clicks.clear();
    MouseToBarItem(0);
    Press();
    // Print, added with 2 as the last argument, reports nothing when released on, but the menus
    // still close.
    MouseToItem(L"&File1", 8);
    Release();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(bar.OpenDropDowns().Empty());
    EXPECT_FALSE(bar.Tracking());
}

TEST_F(DesignedMenuBar, RemovingTheMenuClosesItsDropDownsAndEmptiesTheBar) {
    MouseToBarItem(0);
    Press();
    MouseToItem(L"&File1", 5);
    ASSERT_TRUE(Shown(L"&Recent11"));
    const HWND nested = DropDown(L"&Recent11")->Handle();
    const int width = DropDown(L"&Recent11")->Size().width;
    // For example, a drop-down 100 pixels wide is kept as 1500.
    EXPECT_EQ(bar.Root().Find(5)->SubMenu->MaxWidth, width * 15) << "the size is kept in the menu, in twips";
    // Removing the menu while tracking destroys the open drop-down windows, ends tracking and
    // leaves the bar with no menus and zero height.
    bar.RemoveMenu();
    EXPECT_FALSE(IsWindow(nested));
    EXPECT_TRUE(bar.OpenDropDowns().Empty());
    EXPECT_FALSE(bar.Tracking());
    EXPECT_EQ(bar.MenuCount(), 0);
    EXPECT_EQ(bar.MenuHeight(), 0);
    // A release after the removal has nothing to report.
    Release();
    EXPECT_TRUE(clicks.empty());
}
