/*
 * Drives the handler through which add-ins place items in the main menu: adding and deleting them
 * by caption, enabling them on the add-ins' answers, passing clicks on, and keeping help text. The
 * fake target records each message as "id:code:caption". It answers from a caption map, or "0"
 * when the caption is not in it. SetUp rebuilds the menu tree before each test, so every test
 * starts from the same menus.
 */
#include <gtest/gtest.h>

#include "project/clsMenus.h"
#include "shell/MainMenuTree.h"

namespace {

// Only add-in 7 exists, so the handler never sends messages to items that belong to any other id.
class FakeAddIns final : public AddInEventTarget {
public:
    std::vector<std::wstring> received;
    std::map<std::wstring, std::wstring> answers;  // caption -> answer to 130
    bool AddInExists(long id) override { return id == 7; }
    std::wstring SendToAddIn(long id, long code, const std::wstring& caption) override {
        received.push_back(std::to_wstring(id) + L":" + std::to_wstring(code) + L":" + caption);
        const auto found = answers.find(caption);
        return found == answers.end() ? L"0" : found->second;
    }
};

class Menus : public ::testing::Test {
protected:
    void SetUp() override { BuildMainMenuTree(menus); }
    MenuModel menus;
    FakeAddIns addIns;
    // Declared after menus and addIns, so both are constructed before the handler takes its
    // references to them.
    clsMenus handler{menus, addIns};
};

}  // namespace

// Type 3 puts items under mnuTools, numbered from 1. A repeated caption is skipped even with
// another add-in id. The tools separator is shown while the list has items and hidden once the
// list is empty again.
TEST_F(Menus, AddMenuAllocatesIndexesAndShowsTheSeparator) {
    handler.AddMenu(L"Build project", 3, 7);
    handler.AddMenu(L"Build project", 3, 9);  // the same caption again: nothing
    handler.AddMenu(L"-", 3, 7);
    handler.AddMenu(L"Run", 3, 7);
    ASSERT_EQ(handler.List(3).size(), 3u);
    EXPECT_EQ(handler.List(3)[2].index, 3);
    MenuItem* build = menus.Find(L"mnuTools", 1);
    ASSERT_TRUE(build);
    EXPECT_EQ(build->caption, L"Build project");
    EXPECT_FALSE(build->enabled);  // created disabled
    EXPECT_TRUE(menus.Find(L"mnuTools", 2)->separator);
    EXPECT_TRUE(menus.Find(L"mnuToolsSep")->visible);
    handler.AddMenu(L"Nothing", 4, 7);  // an unknown type does nothing
    // Type 1 only enters the item in the list; no check here finds it in the menu.
    handler.AddMenu(L"Listed only", 1, 7);
    EXPECT_EQ(handler.List(1).size(), 1u);

    handler.DeleteMenu(L"Build project", 3, 123);  // found by caption, whatever the id
    EXPECT_EQ(menus.Find(L"mnuTools", 1), nullptr);
    handler.DeleteMenu(L"-", 3, 7);
    handler.DeleteMenu(L"Run", 3, 7);
    EXPECT_FALSE(menus.Find(L"mnuToolsSep")->visible);
    handler.AddMenu(L"Again", 3, 7);
    EXPECT_EQ(handler.List(3)[0].index, 1);  // indexes start afresh in an empty list
}

TEST_F(Menus, AddInsEnableTheirItemsAndHearTheirClicks) {
    handler.AddMenu(L"Compile", 2, 7);
    handler.AddMenu(L"-sep", 2, 7);
    handler.AddMenu(L"Orphan", 2, 99);  // its add-in does not exist
    addIns.answers[L"Compile"] = L"True";
    // Each item whose add-in exists is asked with code 130 and enabled on "True", while "0"
    // disables it. Orphan's add-in does not exist, so it is not asked.
    handler.EnableMenu(2);
    EXPECT_TRUE(menus.Find(L"mnuUserProject", 1)->enabled);
    EXPECT_FALSE(menus.Find(L"mnuUserProject", 2)->enabled);
    EXPECT_FALSE(menus.Find(L"mnuUserProject", 3)->enabled);  // left as it was
    // The separator asks too.
    EXPECT_EQ(addIns.received, (std::vector<std::wstring>{L"7:130:Compile", L"7:130:-sep"}));
    // Clicks go out as code 131 and only to an existing add-in, hence three messages in all.
    handler.DispatchMenuEvent(2, L"Compile");
    handler.DispatchMenuEvent(2, L"Orphan");
    EXPECT_EQ(addIns.received.back(), L"7:131:Compile");
    EXPECT_EQ(addIns.received.size(), 3u);
    // The first help text set for a caption is kept, and the second is ignored.
    handler.SetMenuHelpText(L"Compile", L"Compiles it");
    handler.SetMenuHelpText(L"Compile", L"Something else");
    EXPECT_EQ(handler.MenuHelpText(L"Compile"), L"Compiles it");
}
