// What the member list holds: a project class's members, local names before the index's
// words, a library class's members from the index; and which entry stays selected.
#include <gtest/gtest.h>

#include "MemberList.h"

using namespace quil::quickhelp;

namespace {

// The closing record must count the four records above it, or BuildIndexFromText fails.
QuickHelpIndex Library() {
    QuickHelpIndex index;
    EXPECT_TRUE(index.BuildIndexFromText("QuillonQuickHelp\t1\n"
                                         "C\tQuilWindow\tclass\t\n"
                                         "F\tQuilWindow\tShow\tvoid\t(BOOL show)\n"
                                         "F\tQuilWindow\tSetText\tvoid\t(const char* text)\n"
                                         "F\t\tShowWindow\tWINBOOL\t(HWND hWnd, int nCmdShow)\n"
                                         "E\t4\n"));
    return index;
}

WordInfo Word(WordMode mode, const char* className, const char* filter, const char* typed) {
    WordInfo info;
    info.mode = mode;
    info.className = className;
    info.filter = filter;
    info.typed = typed;
    return info;
}

}  // namespace

// A list is wanted once a class is known, even with nothing typed. Without a class, two typed
// characters are needed: "S" alone is not enough, "Sh" is.
TEST(MemberList, WantedWithAClassOrTwoTypedCharacters) {
    EXPECT_FALSE(WantsMemberList(Word(WordMode::None, "", "", "")));
    EXPECT_FALSE(WantsMemberList(Word(WordMode::Word, "", "S", "S")));
    EXPECT_TRUE(WantsMemberList(Word(WordMode::Word, "", "Sh", "Sh")));
    EXPECT_TRUE(WantsMemberList(Word(WordMode::Members, "CMain", "", "")));
    EXPECT_TRUE(WantsMemberList(Word(WordMode::MemberWord, "CMain", "O", "O")));
}

TEST(MemberList, Entries) {
    QuickHelpIndex index = Library();
    ProjectClassMembers main{"CMain", {{"OnClick", "(int x)"}, {"Draw", "(HDC dc)"}, {"onIdle", "()"}},
                             {{"m_count", "int"}, {"ownerName", "QuilString"}}};
    using List = std::vector<std::string>;
    struct Case { WordInfo info; const ProjectClassMembers* found; List locals; List entries; };
    // A project class's functions are written "Class::name (params)", with a space before "(", and
    // its variables as "type Class::name". The filter is a prefix that ignores case: "on" keeps
    // OnClick and onIdle, "ow" keeps only ownerName. In word mode the local names come before the
    // index's matches. A library class is read from the index alone, so the local "ignored" is
    // left out. An unknown class with no project members gives an empty list.
    const Case cases[] = {
        {Word(WordMode::Members, "CMain", "", ""), &main, {},
         {"CMain::OnClick (int x)", "CMain::Draw (HDC dc)", "CMain::onIdle ()", "int CMain::m_count",
          "QuilString CMain::ownerName"}},
        {Word(WordMode::MemberWord, "CMain", "on", "on"), &main, {},
         {"CMain::OnClick (int x)", "CMain::onIdle ()"}},
        {Word(WordMode::MemberWord, "CMain", "ow", "ow"), &main, {}, {"QuilString CMain::ownerName"}},
        {Word(WordMode::Word, "", "Sho", "Sho"), nullptr, {"shownCount"},
         {"shownCount", "ShowWindow(HWND hWnd, int nCmdShow)"}},
        {Word(WordMode::MemberWord, "QuilWindow", "S", "S"), nullptr, {"ignored"},
         {"QuilWindow::SetText(const char* text)", "QuilWindow::Show(BOOL show)"}},
        {Word(WordMode::Members, "Unknown", "", ""), nullptr, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillMemberList(c.info, c.found, c.locals, &index).entries, c.entries) << c.info.filter;
    // With no index at all, the local names alone fill the list.
    EXPECT_EQ(FillMemberList(Word(WordMode::Word, "", "ab", "ab"), nullptr, {"abc"}, nullptr).entries, List{"abc"})
        << "no quick-help file: the local names alone";
}

// The remembered index is kept only if the entry there still equals the remembered text. Otherwise
// the first entry is chosen, and an empty list gives -1.
TEST(MemberList, SelectionStaysOnTheRememberedEntry) {
    std::vector<std::string> entries{"a", "b", "c"};
    EXPECT_EQ(ChooseSelection(entries, 1, "b"), 1);
    EXPECT_EQ(ChooseSelection(entries, 1, "x"), 0) << "the entry there changed";
    EXPECT_EQ(ChooseSelection(entries, 7, "b"), 0) << "past the end";
    EXPECT_EQ(ChooseSelection(entries, -1, ""), 0);
    EXPECT_EQ(ChooseSelection({}, 0, "a"), -1);
}
