// The help service through a recording viewer: which viewer each kind of file goes to and
// with what, the fall-backs, the questions when a help file is missing, and the
// environment's own help through its configuration file and map.
#include "ShellTestSupport.h"
#include "RecordingHelpViewer.h"

#include <htmlhelp.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "base/CommonDialog.h"
#include "help/HelpPaths.h"
#include "help/HelpService.h"
#include "help/HelpViewer.h"

namespace {

// The stream is opened in binary mode, so the "\r\n" in the text reaches the file unchanged, and
// any missing parent folders are created first.
void WriteFile(const std::wstring& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(std::filesystem::path(path), std::ios::binary) << text;
}

class HelpTest : public ShellTest {
protected:
    // The folder is emptied before use, so a run that stopped early leaves nothing behind for this
    // one. The owner is a hidden popup that stands in as the main window, so the owner each viewer
    // call receives can be compared with it.
    void SetUp() override {
        ShellTest::SetUp();
        folder = TempPath(L"QuillonHelpTest");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Both hooks are lambdas that read the fixture's members when the service calls them. The
        // service therefore sees folder\Bin and the owner window as they stand at that moment.
        service.programFolder = [this] { return folder + L"\\Bin"; };
        owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        service.mainWindow = [this] { return owner; };
        mdlCommonDialog::ForgetFolder();
    }
    // Steps run in the reverse order of SetUp: the owner window is destroyed, then the folder is
    // removed, and the base fixture is torn down last.
    void TearDown() override {
        DestroyWindow(owner);
        std::filesystem::remove_all(folder);
        ShellTest::TearDown();
    }
    std::wstring Configuration() const { return folder + L"\\Bin\\Galery\\iHelp\\QuillonHelp.cfg"; }
    // The ".." is kept because ResolveLocation joins a relative location without collapsing it.
    // This string must match, character for character, the path the service builds from the
    // configuration's "..\Help\QuillonHelp.chm".
    std::wstring Shipped() const { return folder + L"\\Bin\\..\\Help\\QuillonHelp.chm"; }

    // The viewer is declared before the service, so it is built first and already exists when the
    // service is built with it.
    RecordingViewer viewer;
    HelpService service{viewer};
    std::wstring folder;
    HWND owner = nullptr;
};

// A WinHelp file needs a ".hlp" extension in either case; a bare "hlp" is not one. An empty topic
// adds no "::/" part. FileOfAddress strips either store prefix and everything from "::" on, and a
// plain path comes back as it is.
TEST(HelpPaths, AddressesFilesAndLocations) {
    EXPECT_TRUE(help::IsWinHelpFile(L"C:\\sdk\\WIN32.HLP"));
    EXPECT_TRUE(help::IsWinHelpFile(L"api.hlp"));
    EXPECT_FALSE(help::IsWinHelpFile(L"api.chm"));
    EXPECT_FALSE(help::IsWinHelpFile(L"hlp"));
    EXPECT_EQ(help::TopicAddress(L"C:\\Q\\h.chm", L""), L"mk:@MSITStore:C:\\Q\\h.chm");
    EXPECT_EQ(help::TopicAddress(L"C:\\Q\\h.chm", L"menus.htm"), L"mk:@MSITStore:C:\\Q\\h.chm::/menus.htm");
    EXPECT_EQ(help::FileOfAddress(L"mk:@MSITStore:C:\\Q\\h.chm::/menus.htm"), L"C:\\Q\\h.chm");
    EXPECT_EQ(help::FileOfAddress(L"MS-ITS:C:\\Q\\h.chm::/a.htm>main"), L"C:\\Q\\h.chm");
    EXPECT_EQ(help::FileOfAddress(L"C:\\Q\\h.chm"), L"C:\\Q\\h.chm");
    // A relative location is appended to the folder with a backslash. Drive and UNC paths are
    // returned as given, and an empty location stays empty.
    EXPECT_EQ(help::ResolveLocation(L"..\\Help\\h.chm", L"C:\\Q\\Bin"), L"C:\\Q\\Bin\\..\\Help\\h.chm");
    EXPECT_EQ(help::ResolveLocation(L"D:\\h.chm", L"C:\\Q\\Bin"), L"D:\\h.chm");
    EXPECT_EQ(help::ResolveLocation(L"\\\\server\\h.chm", L"C:\\Q\\Bin"), L"\\\\server\\h.chm");
    EXPECT_EQ(help::ResolveLocation(L"", L"C:\\Q\\Bin"), L"");
}

TEST_F(HelpTest, EachKindOfFileGoesToItsViewer) {
    struct Case {
        const char* name;
        std::function<void(HelpService&)> run;
        std::set<UINT> failing;
        std::vector<ViewerCall> expected;
    };
    const std::wstring chm = L"C:\\Q\\Help\\qcl.chm", hlp = L"C:\\SDK\\WIN32.HLP";
    // In each case, "failing" lists the commands the viewer reports as failed, and "expected" is
    // the whole call sequence. A failed keyword lookup is followed by the index, with the same
    // words. A search first displays the file, and stops if that fails.
    const Case cases[] = {
        {"WinHelp contents", [&](HelpService& s) { s.PresentTopic(hlp, 0); }, {}, {{L"WinHelp", hlp, HELP_CONTENTS, L"", 0}}},
        {"WinHelp topic", [&](HelpService& s) { s.PresentTopic(L"c:\\sdk\\api.hlp", 42); }, {},
         {{L"WinHelp", L"c:\\sdk\\api.hlp", HELP_CONTEXT, L"", 42}}},
        {"WinHelp keyword", [&](HelpService& s) { s.IndexOnWords(hlp, L"CreateWindowEx"); }, {},
         {{L"WinHelp", hlp, HELP_PARTIALKEY, L"CreateWindowEx", 0}}},
        {"WinHelp search", [&](HelpService& s) { s.SearchForWords(hlp); }, {}, {{L"WinHelp", hlp, HELP_PARTIALKEY, L"", 0}}},
        {"compiled contents", [&](HelpService& s) { s.PresentTopic(chm, 0); }, {},
         {{L"HtmlHelp", chm, HH_DISPLAY_TOPIC, L"", 0}}},
        {"compiled topic", [&](HelpService& s) { s.PresentTopic(chm, 7); }, {}, {{L"HtmlHelp", chm, HH_HELP_CONTEXT, L"", 7}}},
        {"keyword found", [&](HelpService& s) { s.IndexOnWords(chm, L"QuilButton::Create"); }, {},
         {{L"HtmlHelp", chm, HH_KEYWORD_LOOKUP, L"QuilButton::Create", 0}}},
        {"keyword not found: the index", [&](HelpService& s) { s.IndexOnWords(chm, L"Nowhere"); }, {HH_KEYWORD_LOOKUP},
         {{L"HtmlHelp", chm, HH_KEYWORD_LOOKUP, L"Nowhere", 0}, {L"HtmlHelp", chm, HH_DISPLAY_INDEX, L"Nowhere", 0}}},
        {"no words: the index", [&](HelpService& s) { s.IndexOnWords(chm, L""); }, {},
         {{L"HtmlHelp", chm, HH_DISPLAY_INDEX, L"", 0}}},
        {"search", [&](HelpService& s) { s.SearchForWords(chm); }, {},
         {{L"HtmlHelp", chm, HH_DISPLAY_TOPIC, L"", 0}, {L"HtmlHelp", chm, HH_DISPLAY_SEARCH, L"", 0}}},
        {"search of a file that does not open", [&](HelpService& s) { s.SearchForWords(chm); }, {HH_DISPLAY_TOPIC},
         {{L"HtmlHelp", chm, HH_DISPLAY_TOPIC, L"", 0}}},
    };
    // The viewer is shared across the cases, so its calls and owners are cleared before each one,
    // and its failing commands are set for that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.calls.clear();
        viewer.owners.clear();
        viewer.failingCommands = c.failing;
        c.run(service);
        EXPECT_EQ(viewer.calls, c.expected);
        // Every owner the viewer recorded must be the window the mainWindow hook returns.
        for (HWND window : viewer.owners) EXPECT_EQ(window, owner);  // WinHelp belongs to the main window
    }
    // None of these files exists on disk, yet no question is asked, because the viewer opened each
    // of them.
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(prompter.fileDialogs.empty());
}

TEST_F(HelpTest, AMissingCompiledFileCanBeLookedForAndIsTriedAgain) {
    const std::wstring missing = folder + L"\\gone.chm", found = folder + L"\\found.chm", broken = folder + L"\\broken.chm";
    // Both files exist on disk; which ones the viewer cannot open is set by viewer.unopenable.
    WriteFile(found, "ITSF");
    WriteFile(broken, "not help");
    viewer.unopenable = {missing, broken};
    struct Case {
        const char* name;
        std::wstring file;
        std::vector<int> answers;
        std::vector<std::wstring> chosen;
        size_t questions, dialogs;
        std::vector<std::wstring> tried;
    };
    // A question is asked only when the viewer fails and the file is not on disk. After a Yes and
    // a chosen file, the same topic is tried again with that file. A No, or an empty choice,
    // leaves only the first attempt. A broken file exists on disk, so it raises no question.
    const Case cases[] = {
        {"found by the user", missing, {IDYES}, {found}, 1, 1, {missing, found}},
        {"not looked for", missing, {IDNO}, {}, 1, 0, {missing}},
        {"nothing chosen", missing, {IDYES}, {L""}, 1, 1, {missing}},
        {"there but unreadable: the viewer's to say", broken, {}, {}, 0, 0, {broken}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.calls.clear();
        prompter.shown.clear();
        prompter.fileDialogs.clear();
        prompter.answers.assign(c.answers.begin(), c.answers.end());
        prompter.fileAnswers.assign(c.chosen.begin(), c.chosen.end());
        service.PresentTopic(c.file, 5);
        std::vector<std::wstring> tried;
        // Every attempt, the retry included, must be HH_HELP_CONTEXT with context 5, so a chosen
        // file opens at the topic that was asked for.
        for (const ViewerCall& call : viewer.calls) {
            EXPECT_EQ(call.command, static_cast<UINT>(HH_HELP_CONTEXT));
            EXPECT_EQ(call.number, 5u);
            tried.push_back(call.file);
        }
        EXPECT_EQ(tried, c.tried);
        // ASSERT_EQ ends the case before element 0 of an empty list can be read below.
        ASSERT_EQ(prompter.shown.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(prompter.shown[0].text, L"Can't open help file '" + c.file + L"'\r\nDo you want to find it yourself?");
            EXPECT_EQ(prompter.shown[0].caption, L"Quillon");
            EXPECT_EQ(prompter.shown[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONSTOP));
        }
        ASSERT_EQ(prompter.fileDialogs.size(), c.dialogs);
        if (c.dialogs) {
            EXPECT_EQ(prompter.fileDialogs[0].title, L"Select a help file");
            EXPECT_EQ(prompter.fileDialogs[0].filter,
                      mdlCommonDialog::FilterForWindows(L"CHM files (*.chm)|*.chm|All files (*.*)|*.*"));
        }
    }
}

// The relative Location resolves against folder\Bin to Shipped(). Each map line pairs a context
// number with a page inside that file.
TEST_F(HelpTest, TheEnvironmentsHelpFollowsItsMap) {
    WriteFile(Configuration(), "[Help File]\r\nLocation=..\\Help\\QuillonHelp.chm\r\n[Map]\r\n1=guide_project.htm\r\n"
                               "20=menus.htm\r\n");
    WriteFile(Shipped(), "ITSF");
    // This address has the form TopicAddress gives for an empty topic; mapped pages add "::/" and
    // the page name.
    const std::wstring start = L"mk:@MSITStore:" + Shipped();
    HWND dialog = CreateWindowExW(0, L"STATIC", L"dialog", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // CallHelp reads this number from the window, and it is 20, so the window's case should show
    // menus.htm.
    SetWindowContextHelpId(dialog, 20);
    struct Case {
        const char* name;
        std::function<void()> run;
        std::wstring shown;
    };
    // The map is keyed by a number's absolute value: -20 finds the page for 20. Zero, or a number
    // the map does not list, opens the start page, and so does a null window. Each case makes
    // exactly one HH_DISPLAY_TOPIC call.
    const Case cases[] = {
        {"contents", [&] { service.CallHelpByID(0); }, start},
        {"a mapped topic", [&] { service.CallHelpByID(1); }, start + L"::/guide_project.htm"},
        {"a negative number counts as its value", [&] { service.CallHelpByID(-20); }, start + L"::/menus.htm"},
        {"a number the map does not list: the start page", [&] { service.CallHelpByID(99); }, start},
        {"a window's help context", [&] { service.CallHelp(dialog); }, start + L"::/menus.htm"},
        {"no window", [&] { service.CallHelp(nullptr); }, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewer.calls.clear();
        c.run();
        EXPECT_EQ(viewer.calls, (std::vector<ViewerCall>{{L"HtmlHelp", c.shown, HH_DISPLAY_TOPIC, L"", 0}}));
    }
    DestroyWindow(dialog);
    EXPECT_TRUE(prompter.shown.empty());
}

// The shipped file exists, but with no configuration file neither entry point calls the viewer or
// asks anything.
TEST_F(HelpTest, WithoutItsConfigurationTheEnvironmentsHelpDoesNothing) {
    WriteFile(Shipped(), "ITSF");
    service.CallHelpByID(1);
    service.CallHelp(owner);
    EXPECT_TRUE(viewer.calls.empty());
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(prompter.fileDialogs.empty());
}

// Location "Help\QuillonHelp.chm" resolves to folder\Bin\Help, where no file exists, so every case
// gets the question.
TEST_F(HelpTest, AMissingEnvironmentHelpFileIsAskedForAndRemembered) {
    const std::wstring chosen = folder + L"\\elsewhere\\QuillonHelp.chm";
    WriteFile(chosen, "ITSF");
    struct Case {
        const char* name;
        std::vector<int> answers;
        std::vector<std::wstring> files;
        size_t dialogs;
        std::wstring location;  // afterwards
    };
    const Case cases[] = {
        {"not looked for", {IDNO}, {}, 0, L"Help\\QuillonHelp.chm"},
        {"nothing chosen", {IDYES}, {L""}, 1, L"Help\\QuillonHelp.chm"},
        {"chosen: written back and shown", {IDYES}, {chosen}, 1, chosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The configuration is rewritten for each case, because the case that chooses a file
        // changes Location.
        WriteFile(Configuration(), "[Help File]\r\nLocation=Help\\QuillonHelp.chm\r\n[Map]\r\n3=build.htm\r\n");
        viewer.calls.clear();
        prompter.shown.clear();
        prompter.fileDialogs.clear();
        prompter.answers.assign(c.answers.begin(), c.answers.end());
        prompter.fileAnswers.assign(c.files.begin(), c.files.end());
        service.CallHelpByID(3);
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_EQ(prompter.shown[0].text, L"Can not find file \"QuillonHelp.chm\". Do you want to find the file yourself?");
        EXPECT_EQ(prompter.shown[0].caption, L"Quillon");
        // Only the button bits are compared (MB_TYPEMASK), so the question may carry any icon.
        EXPECT_EQ(prompter.shown[0].flags & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        ASSERT_EQ(prompter.fileDialogs.size(), c.dialogs);
        if (c.dialogs) {
            EXPECT_EQ(prompter.fileDialogs[0].title, L"Select help file");
            EXPECT_EQ(prompter.fileDialogs[0].proposed, L"QuillonHelp.chm");
            EXPECT_EQ(prompter.fileDialogs[0].filter,
                      mdlCommonDialog::FilterForWindows(L"Help files (*.chm)|*.chm|All files (*.*)|*.*"));
        }
        // Location is read back from the file: it changes only when a file was chosen, and then it
        // holds the chosen full path.
        wchar_t location[MAX_PATH] = {};
        GetPrivateProfileStringW(L"Help File", L"Location", L"", location, MAX_PATH, Configuration().c_str());
        EXPECT_EQ(std::wstring(location), c.location);
        // The topic is shown only after a file was chosen, through the chosen path with the map's
        // page for 3.
        if (c.location == chosen)
            EXPECT_EQ(viewer.calls, (std::vector<ViewerCall>{{L"HtmlHelp", L"mk:@MSITStore:" + chosen + L"::/build.htm",
                                                              HH_DISPLAY_TOPIC, L"", 0}}));
        else
            EXPECT_TRUE(viewer.calls.empty());
    }
}

// The help file the build made, shown by the system's viewer: its context numbers lead to
// topics, an unknown one to nothing. (Wine's viewer draws no topics: only its answers count.)
TEST(SystemHelpViewer, TheBuiltHelpFileOpensAtItsMappedTopics) {
    // The help file is looked for three folders above the test program, in Help.
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    const std::filesystem::path built = std::filesystem::path(exe).parent_path().parent_path().parent_path() / L"Help" /
                                        L"QuillonHelp.chm";
    if (!std::filesystem::is_regular_file(built)) GTEST_SKIP() << "the build made no help file (no chmcmd)";
    const std::wstring file = built.wstring();
    std::unique_ptr<HelpViewer> viewer = CreateSystemHelpViewer();
    // A mapped context number returns a window, and an unknown number returns none; the index
    // opens even with a keyword.
    EXPECT_NE(viewer->ShowHtmlHelp(file, HH_HELP_CONTEXT, L"", 12), nullptr);
    EXPECT_EQ(viewer->ShowHtmlHelp(file, HH_HELP_CONTEXT, L"", 999), nullptr);
    EXPECT_NE(viewer->ShowHtmlHelp(help::TopicAddress(file, L"menus.htm"), HH_DISPLAY_TOPIC, L"", 0), nullptr);
    EXPECT_NE(viewer->ShowHtmlHelp(file, HH_DISPLAY_INDEX, L"QuilControl", 0), nullptr);
    EXPECT_EQ(viewer->ShowHtmlHelp(file + L".missing", HH_DISPLAY_TOPIC, L"", 0), nullptr);
}

}  // namespace
