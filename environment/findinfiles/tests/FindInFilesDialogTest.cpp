/*
 * Drives the real dialog over an owner window, with a host that records every call. The first test
 * checks the layout, the defaults, centring, the owner disabled while the dialog is modal, and
 * each button. The second types a word and presses Enter, then compares the output lines, clears,
 * shows and status texts. The third cancels a large search with Escape from the owner, while the
 * owner is enabled.
 */
#include <algorithm>

#include "FindInFilesFixture.h"
#include "RealInput.h"
#include "ShellTestSupport.h"
#include "findinfiles/FileSearch.h"
#include "findinfiles/frmFindInFiles.h"

namespace {

struct Recorded {
    std::vector<std::wstring> output;
    std::vector<std::pair<std::wstring, int>> statuses;
    int clears = 0, shows = 0;
    std::vector<HWND> helps;
};

// The project's path is captured by value. The other callbacks write into recorded, which must
// outlive the dialog.
FindInFilesHost RecordingHost(Recorded& recorded, const std::wstring& project = L"") {
    FindInFilesHost host;
    host.projectFile = [project] { return project; };
    host.clearOutput = [&recorded] {
        recorded.output.clear();
        ++recorded.clears;
    };
    host.showOutput = [&recorded] { ++recorded.shows; };
    host.output = [&recorded](const std::wstring& line) { recorded.output.push_back(line); };
    host.setStatusText = [&recorded](const std::wstring& text, int level) { recorded.statuses.emplace_back(text, level); };
    host.showHelp = [&recorded](HWND dialog) { recorded.helps.push_back(dialog); };
    return host;
}

// Edit and combo box texts are left out because they hold values, not labels. The list gives the
// labels in creation order.
std::vector<std::wstring> ChildTexts(HWND window) {
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[128] = {};
        GetWindowTextW(child, text, 128);
        wchar_t kind[32] = {};
        GetClassNameW(child, kind, 32);
        if (lstrcmpiW(kind, L"EDIT") && lstrcmpiW(kind, L"COMBOBOX")) texts.push_back(text);
    }
    return texts;
}

class FindInFilesDialog : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A plain STATIC window is enough to act as the dialog's owner. The dialog disables and
        // re-enables it.
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(owner_);
        ShellTest::TearDown();
    }
    HWND owner_ = nullptr;
};

}  // namespace

TEST_F(FindInFilesDialog, OpensWithItsControlsAndAnswersItsButtons) {
    Recorded recorded;
    frmFindInFiles dialog(RecordingHost(recorded, L"C:\\work\\proj\\app.qcp"));
    HWND shown = nullptr;
    dialog.onShown = [&](frmFindInFiles& form) {
        shown = form.Handle();
        wchar_t caption[64] = {};
        GetWindowTextW(shown, caption, 64);
        EXPECT_STREQ(caption, L"Find in files");
        EXPECT_EQ(ChildTexts(shown), (std::vector<std::wstring>{L"&Find:", L"&Where:", L"...", L"Files with e&xtension:",
                                                                 L"Find Whole Word &Only", L"Match Ca&se", L"&Look in subdirs",
                                                                 L"Search", L"Cancel", L"&Help"}));
        // "C:\work\proj\app.qcp" gives its folder with the trailing backslash added.
        EXPECT_EQ(form.Where(), L"C:\\work\\proj\\");  // the project's folder
        HWND combo = FindWindowExW(shown, nullptr, L"COMBOBOX", nullptr);
        std::vector<std::wstring> entries;
        for (LRESULT i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
            wchar_t entry[128] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
            entries.push_back(entry);
        }
        EXPECT_EQ(entries, (std::vector<std::wstring>{L"*.cpp;*.c;*.h;*.hxx;*.hpp;*.java;*.bas;*.cls", L"*.cpp;*.c;*.h",
                                                      L"*.cpp", L"*.c", L"*.h;*.hxx;*.hpp", L"*.form", L"*.java", L"*.bas",
                                                      L"*.cls", L"*.htm;*.html", L"*.*"}));
        EXPECT_EQ(form.Extension(), entries.front());
        EXPECT_FALSE(form.Option(0));
        EXPECT_FALSE(form.Option(1));
        EXPECT_TRUE(form.Option(2));
        // Centred on the screen.
        RECT area{}, window{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        GetWindowRect(shown, &window);
        // Comparing doubled centres avoids halving. The tolerance of 2 allows for odd differences
        // in width and height.
        EXPECT_LE(std::abs((window.left + window.right) - (area.left + area.right)), 2);
        EXPECT_LE(std::abs((window.top + window.bottom) - (area.top + area.bottom)), 2);
        // While the dialog is modal the owner is disabled. It is enabled again only during a
        // search.
        EXPECT_FALSE(IsWindowEnabled(owner_));

        // Search waits for a text to search; typing one enables it.
        EXPECT_FALSE(form.SearchEnabled());
        SetForegroundWindow(shown);
        SetFocus(form.FindBox());
        // The key is typed for real, so the find box's EN_CHANGE reaches OnMessage and enables
        // Search.
        real_input::Type(L"x");
        real_input::Pump();
        EXPECT_EQ(form.FindText(), L"x");
        EXPECT_TRUE(form.SearchEnabled());

        // Entering the folder box selects its whole text.
        SetFocus(form.WhereBox());
        DWORD from = 1, to = 0;
        SendMessageW(form.WhereBox(), EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        EXPECT_EQ(from, 0u);
        EXPECT_EQ(to, form.Where().size());

        form.ClickSelect();
        EXPECT_EQ(prompter.folderTitles, std::vector<std::wstring>{L"Select dir..."});
        // ClickSelect puts the prompter's answer into the folder box unchanged, with no backslash
        // added.
        EXPECT_EQ(form.Where(), L"C:\\work\\proj\\\\chosen");
        form.ClickHelp();
        EXPECT_EQ(recorded.helps, std::vector<HWND>{shown});
        // Escape on the dialog acts as Cancel, which ends ShowModal.
        real_input::Press(VK_ESCAPE);  // Cancel
    };
    dialog.ShowModal(owner_);
    ASSERT_TRUE(shown);
    // The window no longer exists once ShowModal returns, and cancelling wrote nothing and cleared
    // nothing.
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_TRUE(IsWindowEnabled(owner_));
    EXPECT_TRUE(recorded.output.empty());
    EXPECT_EQ(recorded.clears, 0);

    // Without a project: the current folder.
    frmFindInFiles plain(RecordingHost(recorded));
    std::wstring where;
    plain.onShown = [&](frmFindInFiles& form) {
        where = form.Where();
        form.ClickCancel();
    };
    plain.ShowModal(owner_);
    wchar_t current[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, current);
    std::wstring expected = current;
    if (expected.back() != L'\\') expected += L'\\';
    // The current folder is expected with one trailing backslash, as WithBackslash adds it.
    EXPECT_EQ(where, expected);
}

TEST_F(FindInFilesDialog, AWordTypedAndEnterSearchAndWriteTheFoundLines) {
    FixtureTree tree(L"quillon-fif-dialog");
    WriteStandardTree(tree);
    Recorded recorded;
    frmFindInFiles dialog(RecordingHost(recorded));
    dialog.onShown = [&](frmFindInFiles& form) {
        form.SetWhere(tree.Root());
        SetForegroundWindow(form.Handle());
        SetFocus(form.FindBox());
        real_input::Type(L"count");
        // Enter triggers the default Search button. The whole search then runs inside this
        // callback, and the dialog closes when it ends.
        real_input::Press(VK_RETURN);
    };
    dialog.ShowModal(owner_);
    ASSERT_FALSE(recorded.output.empty());
    EXPECT_EQ(recorded.output.back(), L"Search finished");
    // The final "Search finished" line is dropped, and the rest are sorted because the order of
    // files is not fixed.
    std::vector<std::wstring> lines(recorded.output.begin(), recorded.output.end() - 1);
    std::sort(lines.begin(), lines.end());
    const std::wstring& root = tree.Root();
    std::vector<std::wstring> expected = {
        findinfiles::FoundLineText(root + L"a.cpp", 1, L"int count;"),
        findinfiles::FoundLineText(root + L"a.cpp", 3, L"int count = count + 1;"),
        findinfiles::FoundLineText(root + L"b.h", 1, L"// Count here"),
        findinfiles::FoundLineText(root + L"countless.cpp", 1, L"countless"),
        findinfiles::FoundLineText(root + L"sub\\d.cpp", 2, L"count"),
        findinfiles::FoundLineText(root + L"wide.cpp", 2, L"second count"),
        findinfiles::FoundLineText(root + L"marked.cpp", 2, L"count \u00e9t\u00e9"),
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    // The first found line starts with "Found in " and the searched folder.
    EXPECT_EQ(recorded.output.front().rfind(L"Found in " + root, 0), 0u);
    EXPECT_EQ(recorded.clears, 1);
    EXPECT_EQ(recorded.shows, 1);
    ASSERT_GE(recorded.statuses.size(), 2u);
    // The first status names a file under the root at level 16. The last is Ready at level 0.
    EXPECT_EQ(recorded.statuses.front().first.rfind(L"Search " + root, 0), 0u);
    EXPECT_EQ(recorded.statuses.front().second, 16);
    EXPECT_EQ(recorded.statuses.back(), std::make_pair(std::wstring(L"Ready"), 0));
}

TEST_F(FindInFilesDialog, EscapeStopsASearchWhileTheEnvironmentKeepsAnswering) {
    FixtureTree tree(L"quillon-fif-escape");
    constexpr int kFiles = 1200;
    // All 1200 files sit in one folder, so without the cancel the search would write all 1200
    // lines before the limit ended it.
    for (int i = 0; i < kFiles; ++i) tree.Write(L"f" + std::to_wstring(i) + L".cpp", "a match\n");
    Recorded recorded;
    FindInFilesHost host = RecordingHost(recorded);
    bool ownerEnabled = false;
    host.output = [&](const std::wstring& line) {
        recorded.output.push_back(line);
        // At the first delivered line the search is running. The owner must then be enabled, and a
        // real Escape is sent to it.
        if (recorded.output.size() == 1) {
            ownerEnabled = IsWindowEnabled(owner_) != FALSE;
            SetForegroundWindow(owner_);
            SetFocus(owner_);
            real_input::Press(VK_ESCAPE);
        }
    };
    frmFindInFiles dialog(host);
    dialog.onShown = [&](frmFindInFiles& form) {
        form.SetWhere(tree.Root());
        form.SetFindText(L"match");
        form.ClickSearch();
        // ClickSearch returns only after the search has ended, and the dialog was hidden for all
        // of it.
        EXPECT_FALSE(IsWindowVisible(form.Handle()));  // hidden while it searched
    };
    dialog.ShowModal(owner_);
    EXPECT_TRUE(ownerEnabled);
    ASSERT_FALSE(recorded.output.empty());
    EXPECT_EQ(recorded.output.back(), L"Search cancelled");
    // Fewer lines than files shows that the cancel stopped the search early.
    EXPECT_LT(recorded.output.size(), static_cast<size_t>(kFiles));
    EXPECT_EQ(recorded.statuses.back(), std::make_pair(std::wstring(L"Ready"), 0));
}
