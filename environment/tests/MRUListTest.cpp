/*
 * Tests the recent-files list: how long paths are shortened for menu captions, how adding,
 * loading, removing and saving keep at most nine distinct entries in the settings store, and how
 * the File menu's numbered items and separator follow the list. The fixture builds a File menu
 * with ten hidden mnuFileMRU items, numbered 0 to 9, and a hidden separator. It ties a nine-entry
 * list to that menu and sets a current folder, so paths inside that folder are shown by file name
 * alone. Each test reads results back through FileName, Count, the menu items and the stored
 * File1, File2 and following keys.
 */
#include "ShellTestSupport.h"

#include "shell/MRUList.h"

namespace {

class RecentFiles : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MenuItem& file = menus.Add(menus.Root(), L"mnuFile", L"&File");
        // Ten menu items serve nine entries, so item 9 is expected to stay hidden even when the
        // list is full.
        for (int i = 0; i <= 9; ++i) menus.Add(file, L"mnuFileMRU", L"", L"", i).visible = false;
        menus.AddSeparator(file, L"mnuFileBar6").visible = false;
        // The first argument is the capacity: the tests below keep Count at 9 after a tenth
        // distinct path is added.
        list.Init(9, &menus);
        list.SetCurrentFolder(L"C:\\Work\\Current\\");
    }
    std::wstring Stored(int n) { return SettingsStore::Instance().GetString(L"MRU List", L"File" + std::to_wstring(n)); }
    MenuModel menus;
    clsMRUList list;
};

}  // namespace

TEST(RecentFilesAbbreviation, ShortensLongPaths) {
    struct Case { std::wstring path; std::wstring expected; };
    const Case cases[] = {
        {L"C:\\a\\b.qcp", L"C:\\a\\b.qcp"},                                            // under 20 characters
        {L"C:\\Work\\Current\\Project.qcp", L"Project.qcp"},                            // in the current folder
        {L"C:\\Projects\\Deep\\Inner\\App.qcp", L"C:\\...\\Inner\\App.qcp"},             // a drive path
        {L"\\\\server\\share\\folder\\Inner\\App.qcp", L"\\\\server\\...\\Inner\\App.qcp"},  // a network path
    };
    // As traced by the cases, 'C:\Projects\Deep\Inner\App.qcp' keeps its drive and its last folder
    // with the file, with '...' standing for the folders between; a network path keeps '\\server'
    // in place of the drive.
    for (const Case& c : cases) EXPECT_EQ(AbbreviateFile__(c.path, L"C:\\Work\\Current\\"), c.expected);
}

TEST_F(RecentFiles, AddMovesToTheTopWithoutDuplicatesAndDropsTheOldest) {
    for (int i = 1; i <= 9; ++i) list.Add(L"C:\\Projects\\P" + std::to_wstring(i) + L".qcp");
    EXPECT_EQ(list.FileName(1), L"C:\\Projects\\P9.qcp");
    // This matches P7 without regard to letter case, so P7 moves from third place to first instead
    // of being added a second time.
    list.Add(L"c:\\projects\\p7.QCP");  // third, in other letter case
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list.FileName(1), L"C:\\Projects\\P7.qcp");  // keeps its stored case
    EXPECT_EQ(list.FileName(2), L"C:\\Projects\\P9.qcp");
    EXPECT_EQ(list.FileName(3), L"C:\\Projects\\P8.qcp");
    // The list is already full, so the new path goes on top and every other entry moves down one
    // place past the end.
    list.Add(L"C:\\Projects\\P10.qcp");  // a tenth distinct path
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list.FileName(9), L"C:\\Projects\\P2.qcp");  // P1 dropped
    EXPECT_EQ(Stored(1), L"C:\\Projects\\P10.qcp");
    // Positions are 1-based and run from 1 to 9, so both position 10 and position 0 give an empty
    // string.
    EXPECT_EQ(list.FileName(10), L"");
    EXPECT_EQ(list.Caption(0), L"");

    // The menu shows them numbered, with the full path as tag.
    MenuItem* first = menus.Find(L"mnuFileMRU", 0);
    EXPECT_EQ(first->caption, L"&1 C:\\Projects\\P10.qcp");  // under 20 characters: unchanged
    EXPECT_EQ(first->tag, L"C:\\Projects\\P10.qcp");
    EXPECT_TRUE(first->visible);
    // Nine entries light menu items 0 to 8, and the separator shows once the list has any entry.
    EXPECT_TRUE(menus.Find(L"mnuFileMRU", 8)->visible);
    EXPECT_FALSE(menus.Find(L"mnuFileMRU", 9)->visible);
    EXPECT_TRUE(menus.Find(L"mnuFileBar6")->visible);
}

TEST_F(RecentFiles, LoadTrimsAndRemoveCloses) {
    // The values are stored with surrounding spaces and a trailing tab, which Load must trim.
    SettingsStore::Instance().SaveString(L"MRU List", L"File1", L"  C:\\Work\\Current\\A.qcp  ");
    SettingsStore::Instance().SaveString(L"MRU List", L"File2", L"C:\\b.qcp\t");
    list.Load();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FileName(1), L"C:\\Work\\Current\\A.qcp");
    // A.qcp lies in the current folder, so its caption is the bare file name; 'C:\b.qcp' has under
    // 20 characters and stays whole.
    EXPECT_EQ(menus.Find(L"mnuFileMRU", 0)->caption, L"&1 A.qcp");
    EXPECT_EQ(menus.Find(L"mnuFileMRU", 1)->caption, L"&2 C:\\b.qcp");
    EXPECT_FALSE(menus.Find(L"mnuFileMRU", 2)->visible);
    // Removal also ignores letter case, and the stored keys close up: b moves to File1 and File2
    // is left empty.
    list.Remove(L"C:\\WORK\\CURRENT\\a.qcp");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(Stored(1), L"C:\\b.qcp");
    EXPECT_EQ(Stored(2), L"");
    list.Remove(L"C:\\b.qcp");
    // With the list empty, the separator is hidden again.
    EXPECT_FALSE(menus.Find(L"mnuFileBar6")->visible);
}

TEST_F(RecentFiles, SaveDropsNeighbouringDuplicates) {
    SettingsStore::Instance().SaveString(L"MRU List", L"File1", L"C:\\x.qcp");
    // The two entries differ only in letter case, so after Load and Save only one survives and
    // File2 reads empty.
    SettingsStore::Instance().SaveString(L"MRU List", L"File2", L"c:\\X.qcp");
    list.Load();
    list.Save();
    EXPECT_EQ(Stored(2), L"");
}
