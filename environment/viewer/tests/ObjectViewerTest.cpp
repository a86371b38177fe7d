// The object viewer in a main window under Xvfb, driven with the mouse and the keyboard where
// a user would click and type: libraries compiled for the tests opened and read, the member
// texts, the search across two libraries, Typeforge writing a wrapper, every message.
#include <windows.h>
#include <commctrl.h>
#include <oleauto.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "RealInput.h"
#include "ShellTestSupport.h"
#include "app/ApplicationViewer.h"
#include "app/BundledBuilder.h"
#include "base/ErrorReporter.h"
#include "base/CommonDialog.h"
#include "shell/frmMain.h"
#include "viewer/frmObjectExplorer.h"

namespace {

// Puts Z: in front and turns each slash into a backslash, so "/tmp/a.tlb" becomes "Z:\tmp\a.tlb".
// Each byte is widened on its own, so only ASCII paths come through unchanged.
std::wstring WindowsPath(const std::string& unixPath) {
    std::wstring path = L"Z:";
    for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

// The two libraries built for the tests, found in the folder the build names.
std::wstring TestLibrary() { return WindowsPath(VIEWER_LIBRARY_DIR "/viewertest.tlb"); }
std::wstring SecondLibrary() { return WindowsPath(VIEWER_LIBRARY_DIR "/viewersecond.tlb"); }

// Reads the given column of every item, the label for column 0 and a subitem otherwise. Each text
// is cut at 511 characters.
std::vector<std::wstring> ItemTexts(HWND list, int column = 0) {
    std::vector<std::wstring> texts;
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        ListView_GetItemText(list, i, column, text, 512);
        texts.push_back(text);
    }
    return texts;
}

// The first item whose label matches exactly, or -1 when none does.
int ItemIndex(HWND list, const std::wstring& text) {
    const std::vector<std::wstring> texts = ItemTexts(list);
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<int>(i);
    return -1;
}

// A click on a list entry as the user makes it (scrolled into view first).
void ClickItem(HWND list, const std::wstring& text, bool right = false) {
    // A failed ASSERT here returns from this helper only; the test goes on, with the failure
    // recorded.
    const int index = ItemIndex(list, text);
    ASSERT_GE(index, 0) << std::string(text.begin(), text.end());
    // The item is scrolled into view first so the click lands on it. The point is 4 pixels inside
    // its label, halfway down.
    ListView_EnsureVisible(list, index, FALSE);
    RECT item{};
    ListView_GetItemRect(list, index, &item, LVIR_LABEL);
    if (!right) {
        real_input::Click(list, item.left + 4, (item.top + item.bottom) / 2);
        return;
    }
    // The list follows a pressed right button until it is let go: both go in before the
    // list hears of the first.
    real_input::MouseTo(list, item.left + 4, (item.top + item.bottom) / 2);
    real_input::Mouse(MOUSEEVENTF_RIGHTDOWN);
    real_input::Mouse(MOUSEEVENTF_RIGHTUP);
    // Pumps messages so the list and the viewer have acted on both button events before the caller
    // checks anything.
    real_input::Pump(3);
}

// Clicks the middle of the button with this command. The assertion fails when the toolbar has no
// such button.
void ClickButton(HWND toolbar, int command) {
    RECT button{};
    ASSERT_TRUE(SendMessageW(toolbar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&button)));
    real_input::Click(toolbar, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
}

std::string ReadText(const std::wstring& path) { return ReadBytes(path); }

// The command numbers of the five toolbar buttons, used to find their rectangles and to ask for
// their tips.
constexpr int kOpen = 711, kToolbox = 712, kProject = 713, kHelp = 714, kWrapper = 715;

class ObjectViewerTest : public ShellTest {
protected:
    // OLE is initialised once for the whole suite and released once at its end, rather than around
    // each test.
    static void SetUpTestSuite() { OleInitialize(nullptr); }
    static void TearDownTestSuite() { OleUninitialize(); }

    // The main window is loaded, shown and brought to the front so the real mouse and keyboard
    // input reaches it. Then a viewer is made on the main window's pop-up menus and shown.
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(main.Load(GetModuleHandleW(nullptr)));
        ShowWindow(main.Handle(), SW_SHOW);
        SetForegroundWindow(main.Handle());
        real_input::Pump();
        viewer = std::make_unique<frmObjectExplorer>(main, main.Popups());
        ASSERT_TRUE(viewer->ShowViewer());
        real_input::Pump();
    }
    // The viewer goes before the shell's own teardown, so its window is gone before the main
    // window is.
    void TearDown() override {
        viewer.reset();
        ShellTest::TearDown();
    }

    // Opens a library with the Open button and the file the user picks.
    void OpenWithButton(const std::wstring& path) {
        // The answer is queued before the click because the button's file dialog takes it from the
        // prompter.
        prompter.fileAnswers.push_back(path);
        ClickButton(viewer->Toolbar(), kOpen);
        real_input::Pump();
    }

    // Declared before the viewer, which holds references to it, so it is destroyed after the
    // viewer.
    frmMain main;
    std::unique_ptr<frmObjectExplorer> viewer;
};

TEST_F(ObjectViewerTest, OpensALibraryAndShowsInterfacesMembersAndConstants) {
    // 13 characters, the length of the caption.
    EXPECT_EQ(GetWindowTextLengthW(viewer->Handle()), 13);  // "Object viewer"
    OpenWithButton(TestLibrary());
    // Exactly one file dialog, with the title and the filter below.
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].title, L"Open type library");
    EXPECT_EQ(prompter.fileDialogs[0].filter,
              mdlCommonDialog::FilterForWindows(L"TypeLib (*.tlb)|*.tlb|ActiveX DLL (*.dll;*.ocx)|*.dll;*.ocx|EXE files "
                                                L"(*.exe)|*.exe|All files (*.*)|*.*"));
    ASSERT_EQ(viewer->LibraryCount(), 1u);
    // Right after opening, the text box shows the library's own documentation.
    EXPECT_EQ(viewer->Text(), L"Viewer test library");
    // Dispatch interfaces (the dual one by its dispatch view), enumerations, then the class.
    EXPECT_EQ(ItemTexts(viewer->InterfaceList()),
              (std::vector<std::wstring>{L"DGadgetEvents", L"DPanel", L"IGadget", L"Shade", L"Gadget"}));
    // The first row is selected, yet no member list is built and ShownRow stays -1.
    EXPECT_EQ(ListView_GetNextItem(viewer->InterfaceList(), -1, LVNI_SELECTED), 0);
    EXPECT_EQ(ListView_GetItemCount(viewer->MemberList()), 0);  // nothing shown until one is chosen
    EXPECT_EQ(viewer->ShownRow(), -1);

    ClickItem(viewer->InterfaceList(), L"IGadget");
    EXPECT_EQ(viewer->Text(), L"A gadget with parts");
    // The first choice builds the member list once.
    EXPECT_EQ(viewer->MemberListBuilds(), 1);
    EXPECT_EQ(ItemTexts(viewer->MemberList()),
              (std::vector<std::wstring>{L"Swap", L"Refresh", L"Listen", L"Colour", L"Count"}));
    EXPECT_FALSE(IsWindowVisible(viewer->ProgressBar()));

    // Each member's text is its declaration, its documentation (or "no doc available"), then its
    // dispatch identifier in hex. The clicks below come in a different order from the list.
    const struct {
        const wchar_t* member;
        const wchar_t* text;
    } members[] = {
        {L"Count", L"Long Count () (read only)\r\nNumber of parts\r\nDISP_ID = 0x2"},
        {L"Colour", L"Color Colour ()\r\nThe colour\r\nDISP_ID = 0x1"},
        {L"Swap", L"Void Swap (Long (ByRef) first, String (ByRef) second, Variant third)\r\nSwaps two values\r\nDISP_ID = 0x3"},
        {L"Refresh", L"Void Refresh ()\r\nno doc available\r\nDISP_ID = 0x4"},
        {L"Listen", L"Void Listen (Object sink)\r\nListens to another\r\nDISP_ID = 0x60020010"},
    };
    for (const auto& m : members) {
        ClickItem(viewer->MemberList(), m.member);
        EXPECT_EQ(viewer->Text(), m.text) << std::string(m.member, m.member + wcslen(m.member));
    }

    // The same interface again: its documentation, no new list.
    ClickItem(viewer->InterfaceList(), L"IGadget");
    // Choosing the row already shown rebuilds nothing, so the count stays at 1.
    EXPECT_EQ(viewer->MemberListBuilds(), 1);
    EXPECT_EQ(viewer->Text(), L"A gadget with parts");
    EXPECT_EQ(ListView_GetItemCount(viewer->MemberList()), 5);

    ClickItem(viewer->InterfaceList(), L"DPanel");
    // Another interface builds a second list.
    EXPECT_EQ(viewer->MemberListBuilds(), 2);
    EXPECT_EQ(ItemTexts(viewer->MemberList()), (std::vector<std::wstring>{L"Clear", L"Caption"}));
    ClickItem(viewer->MemberList(), L"Caption");
    // A dispatch interface's property shows no parentheses and an empty documentation line.
    EXPECT_EQ(viewer->Text(), L"String Caption\r\n\r\nDISP_ID = 0x1");

    ClickItem(viewer->InterfaceList(), L"Shade");
    // An enumeration shows its own documentation, and its members as "name = value" in declaration
    // order.
    EXPECT_EQ(viewer->Text(), L"How dark");
    EXPECT_EQ(ItemTexts(viewer->MemberList()),
              (std::vector<std::wstring>{L"shadeLight = 1", L"shadeDark = 2", L"_ = 7", L"shadeNever = -1"}));
    ClickItem(viewer->MemberList(), L"shadeDark = 2");
    EXPECT_EQ(viewer->Text(), L"");  // constants have no tag

    ClickItem(viewer->InterfaceList(), L"Gadget");
    // A class lists its interfaces with their attributes.
    EXPECT_EQ(ItemTexts(viewer->MemberList()),
              (std::vector<std::wstring>{L"[default] IGadget", L"[default, source] DGadgetEvents"}));

    // Opening the library again lists it anew, with nothing shown.
    viewer->OpenTypeLib(TestLibrary(), L"");
    EXPECT_EQ(viewer->LibraryCount(), 1u);
    EXPECT_EQ(viewer->ShownRow(), -1);
    ClickItem(viewer->InterfaceList(), L"IGadget");
    // The count is 5 here: IGadget 1, DPanel 2, Shade 3, Gadget 4, and after the reopening reset
    // ShownRow, IGadget again 5.
    EXPECT_EQ(viewer->MemberListBuilds(), 5);
    // No message came up anywhere in this test.
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ObjectViewerTest, TheSystemsStandardLibraryNamesItsOwnTypes) {
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    // The standard OLE library from the system directory, opened by path.
    viewer->OpenTypeLib(std::wstring(system) + L"\\stdole2.tlb", L"");
    // On failure the output only says whether a message was shown.
    ASSERT_EQ(viewer->LibraryCount(), 1u) << (prompter.shown.empty() ? "" : "a message");
    const std::vector<std::wstring> rows = ItemTexts(viewer->InterfaceList());
    for (const wchar_t* name : {L"Font", L"Picture", L"FontEvents", L"OLE_TRISTATE", L"LoadPictureConstants"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), name), rows.end()) << std::string(name, name + wcslen(name));
    ClickItem(viewer->InterfaceList(), L"Picture");
    // The picture's properties are typed by the aliases the viewer names itself.
    const struct {
        const wchar_t* member;
        const wchar_t* start;
    } members[] = {{L"Handle", L"Handle Handle\r\n"}, {L"Width", L"Short Width\r\n"}, {L"Height", L"Short Height\r\n"}};
    for (const auto& m : members) {
        ClickItem(viewer->MemberList(), m.member);
        // rfind(start, 0) == 0 checks that the text begins with start.
        EXPECT_EQ(viewer->Text().rfind(m.start, 0), 0u) << std::string(m.member, m.member + wcslen(m.member));
    }
    ClickItem(viewer->InterfaceList(), L"FontEvents");
    ClickItem(viewer->MemberList(), L"FontChanged");
    // The event's parameter is shown with its type.
    EXPECT_EQ(viewer->Text().rfind(L"Void FontChanged (String PropertyName)\r\n", 0), 0u);
}

TEST_F(ObjectViewerTest, SearchFindsMembersAcrossTwoOpenLibraries) {
    viewer->OpenTypeLib(TestLibrary(), L"");
    viewer->OpenTypeLib(SecondLibrary(), L"");
    ASSERT_EQ(viewer->LibraryCount(), 2u);
    // The last library opened is the one shown, at index 1.
    EXPECT_EQ(viewer->ShownLibrary(), 1);
    // A library of enumerations only lists them.
    EXPECT_EQ(ItemTexts(viewer->InterfaceList()), (std::vector<std::wstring>{L"Mood", L"Timing"}));

    RECT box{};
    GetClientRect(viewer->SearchBox(), &box);
    // A real click into the search box and typed keys, so the search runs on the box's text-change
    // notification, as it does for a user.
    real_input::Click(viewer->SearchBox(), 5, box.bottom / 2);
    real_input::Type(L"refresh");
    real_input::Pump();
    // While hits are shown, the hit list takes the interface list's place.
    ASSERT_TRUE(IsWindowVisible(viewer->HitList()));
    EXPECT_FALSE(IsWindowVisible(viewer->InterfaceList()));
    // The columns are member, type and library. Each hit begins with the text regardless of case,
    // so the hits come by library: lib 0's Refresh, then lib 1's constants.
    EXPECT_EQ(ItemTexts(viewer->HitList()), (std::vector<std::wstring>{L"Refresh", L"refreshNever", L"refreshOften"}));
    EXPECT_EQ(ItemTexts(viewer->HitList(), 1), (std::vector<std::wstring>{L"IGadget", L"Timing", L"Timing"}));
    EXPECT_EQ(ItemTexts(viewer->HitList(), 2),
              (std::vector<std::wstring>{L"ViewerTestLib", L"ViewerSecondLib", L"ViewerSecondLib"}));

    // The hit in the other library: that library, that interface, that member.
    ClickItem(viewer->HitList(), L"Refresh");
    // Choosing a hit switches both the shown library and the library box to it.
    EXPECT_EQ(viewer->ShownLibrary(), 0);
    EXPECT_EQ(SendMessageW(viewer->LibraryBox(), CB_GETCURSEL, 0, 0), 0);
    ASSERT_GE(viewer->ShownRow(), 0);
    EXPECT_EQ(viewer->Rows()[static_cast<size_t>(viewer->ShownRow())].name, L"IGadget");
    const int selected = ListView_GetNextItem(viewer->MemberList(), -1, LVNI_SELECTED);
    ASSERT_GE(selected, 0);
    // The hit's member is selected in the member list.
    EXPECT_EQ(ItemTexts(viewer->MemberList())[static_cast<size_t>(selected)], L"Refresh");
    EXPECT_EQ(viewer->Text(), L"Void Refresh ()\r\nno doc available\r\nDISP_ID = 0x4");

    ClickItem(viewer->HitList(), L"refreshOften");
    EXPECT_EQ(viewer->ShownLibrary(), 1);
    EXPECT_EQ(viewer->Rows()[static_cast<size_t>(viewer->ShownRow())].name, L"Timing");
    // refreshOften is the second constant of Timing, so item 1 is selected.
    EXPECT_EQ(ListView_GetNextItem(viewer->MemberList(), -1, LVNI_SELECTED), 1);

    // Choosing a library in the box shows it; emptying the search brings the list back.
    SetWindowTextW(viewer->SearchBox(), L"");
    real_input::Pump();
    EXPECT_TRUE(IsWindowVisible(viewer->InterfaceList()));
    EXPECT_FALSE(IsWindowVisible(viewer->HitList()));
    // The library shown is 1, after the last hit. Closing it leaves library 0, so "refresh" now
    // finds only IGadget.Refresh.
    viewer->CloseShownLibrary();
    EXPECT_EQ(viewer->LibraryCount(), 1u);
    viewer->Search(L"refresh");
    EXPECT_EQ(viewer->Hits().size(), 1u);
}

TEST_F(ObjectViewerTest, EveryMessageOfTheViewer) {
    // The toolbar's tips, as the tooltip asks for them.
    const std::pair<int, const wchar_t*> tips[] = {{kOpen, L"Open TypeLib"},
                                                   {kToolbox, L"Toolbox controls"},
                                                   {kProject, L"ActiveX components in the project"},
                                                   {kHelp, L"Help of the ActiveX component"},
                                                   {kWrapper, L"Generate C++ wrapper\x2026"}};
    // Each tip is asked for as the tooltip asks: TTN_GETDISPINFOW from the toolbar's tooltip
    // window, with the button's command as idFrom. The answer is read back from lpszText.
    for (const auto& [command, tip] : tips) {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(viewer->Toolbar(), TB_GETTOOLTIPS, 0, 0));
        info.hdr.idFrom = static_cast<UINT_PTR>(command);
        info.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(viewer->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_STREQ(info.lpszText, tip);
    }
    // The progress bar lives inside the toolbar.
    EXPECT_EQ(GetParent(viewer->ProgressBar()), viewer->Toolbar());

    // An unreadable file.
    const std::wstring broken = TempPath(L"viewer-broken.tlb");
    { std::ofstream(std::filesystem::path(broken)) << "not a type library"; }
    // A file of plain text: one message, and no library is added.
    viewer->OpenTypeLib(broken, L"");
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, L"Can not browse library in file " + broken);
    EXPECT_EQ(prompter.shown[0].caption, L"Quillon");
    EXPECT_EQ(prompter.shown[0].flags, static_cast<UINT>(MB_OK));
    EXPECT_EQ(viewer->LibraryCount(), 0u);
    // A library that cannot be read, or a dialog cancelled, leaves the one shown usable.
    viewer->OpenTypeLib(SecondLibrary(), L"");
    viewer->OpenTypeLib(broken, L"");
    // No answer is queued, so the dialog comes back without a file.
    ClickButton(viewer->Toolbar(), kOpen);  // no file chosen
    // Neither the unreadable file nor the cancelled dialog disturbed the library shown, and its
    // rows still work.
    ASSERT_EQ(viewer->LibraryCount(), 1u);
    EXPECT_EQ(ItemTexts(viewer->InterfaceList()), (std::vector<std::wstring>{L"Mood", L"Timing"}));
    ClickItem(viewer->InterfaceList(), L"Timing");
    EXPECT_EQ(ItemTexts(viewer->MemberList()), (std::vector<std::wstring>{L"refreshNever = 0", L"refreshOften = 5"}));
    // The cancelled dialog added no message, only the unreadable file's second one.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].text, L"Can not browse library in file " + broken);
    // Closing the last library leaves none, for the help check below.
    viewer->CloseShownLibrary();
    DeleteFileW(broken.c_str());

    // No library, no help.
    ClickButton(viewer->Toolbar(), kHelp);
    ASSERT_EQ(prompter.shown.size(), 3u);
    // The expected text is the message exactly as the viewer shows it.
    EXPECT_EQ(prompter.shown[2].text, L"No help file is associated with this tyle library");
    EXPECT_EQ(prompter.shown[2].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

    // Help of the interface (a type's help file is its library's).
    std::vector<std::pair<std::wstring, long>> topics;
    // Help topics are recorded instead of shown.
    viewer->presentTopic = [&](const std::wstring& file, long context) { topics.emplace_back(file, context); };
    viewer->OpenTypeLib(TestLibrary(), L"");
    ClickItem(viewer->InterfaceList(), L"IGadget");
    ClickButton(viewer->Toolbar(), kHelp);
    ClickItem(viewer->InterfaceList(), L"DPanel");
    ClickButton(viewer->Toolbar(), kHelp);
    ASSERT_EQ(topics.size(), 2u);
    EXPECT_NE(topics[0].first.find(L"viewer.hlp"), std::wstring::npos);
    // IGadget's help context is 40, DPanel's is 0. Both come with the library's help file.
    EXPECT_EQ(topics[0].second, 40);
    EXPECT_NE(topics[1].first.find(L"viewer.hlp"), std::wstring::npos);
    EXPECT_EQ(topics[1].second, 0);

    // Nothing in the toolbox and no answer from the builder: a beep each.
    ClickButton(viewer->Toolbar(), kToolbox);
    ClickButton(viewer->Toolbar(), kProject);
    // Neither toolboxClasses nor projectComponents is set in this test. Each button gives one beep
    // and no menu.
    EXPECT_EQ(prompter.beeps, 2);

    // No browse server.
    frmObjectExplorer other(main, main.Popups());
    other.createBrowseServer = [] { return std::unique_ptr<objviewer::BrowseServer>(); };
    ASSERT_TRUE(other.ShowViewer());
    other.OpenTypeLib(TestLibrary(), L"");
    ASSERT_EQ(prompter.shown.size(), 4u);
    EXPECT_EQ(prompter.shown[3].text, L"Unable to create BROWSER server (BROWSEH.DLL). Please reinstall application!");
    EXPECT_EQ(prompter.shown[3].flags, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    // Without the server nothing is opened, and the stop message above is shown.
    EXPECT_EQ(other.LibraryCount(), 0u);
    other.CloseViewer();
}

TEST_F(ObjectViewerTest, TheToolboxAndProjectMenusOpenTheirLibraries) {
    // Two toolbox classes, of which only the first is known to the catalogue.
    viewer->toolboxClasses = [] { return std::vector<std::wstring>{L"Gadget.Control", L"Unknown.Control"}; };
    viewer->findDataAboutClass = [](const std::wstring& cls, std::wstring& name, std::wstring& path, std::wstring& id) {
        if (cls != L"Gadget.Control") return false;
        name = L"Gadget control";
        path = TestLibrary();
        id = L"{6C1A2B30-9D41-4E52-8F63-7A8B9C0D1E07}";  // not registered: the path is opened
        return true;
    };
    std::vector<std::wstring> captions;
    // Stands in for the pop-up's run: it records every caption and returns the first item's
    // command, as if the user chose it.
    viewer->trackPopup = [&](HMENU menu, POINT, HWND) -> UINT {
        captions.clear();
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[100] = {};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 100, MF_BYPOSITION);
            captions.push_back(text);
        }
        return GetMenuItemID(menu, 0);
    };
    ClickButton(viewer->Toolbar(), kToolbox);
    // The unknown class is left out of the menu.
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Gadget control"}));
    // The menu model's entry records which list the pop-up was filled from.
    EXPECT_EQ(main.Popups().Find(L"mnuObjView")->tag, L"Controls");
    ASSERT_EQ(viewer->LibraryCount(), 1u);
    // The first item opened the class's library by its path, listing all 5 rows.
    EXPECT_EQ(ItemTexts(viewer->InterfaceList()).size(), 5u);

    // The builder's table: row 1 the file, row 2 the caption, a column per component.
    viewer->projectComponents = [] {
        // Each bound is {element count, lower bound}: 2 elements from 1 in both dimensions, so
        // rows and columns run 1..2.
        SAFEARRAYBOUND bounds[2] = {{2, 1}, {2, 1}};
        SAFEARRAY* table = SafeArrayCreate(VT_VARIANT, 2, bounds);
        const wchar_t* cells[2][2] = {{L"", L""}, {L"First component", L"Second component"}};
        const std::wstring files[2] = {SecondLibrary(), TestLibrary()};
        for (LONG column = 1; column <= 2; ++column) {
            // at[0] is the row, at[1] the column: row 1 gets the file, row 2 the caption.
            LONG at[2] = {1, column};
            QuilVariant file = QuilVariant::Text(files[column - 1]);
            // SafeArrayPutElement copies the variant into the array.
            SafeArrayPutElement(table, at, file.Get());
            at[0] = 2;
            QuilVariant caption = QuilVariant::Text(cells[1][column - 1]);
            SafeArrayPutElement(table, at, caption.Get());
        }
        QuilVariant answer;
        answer.Put()->vt = VT_ARRAY | VT_VARIANT;
        answer.Get()->parray = table;
        return answer;
    };
    ClickButton(viewer->Toolbar(), kProject);
    // The captions come in column order.
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"First component", L"Second component"}));
    EXPECT_EQ(main.Popups().Find(L"mnuObjView")->tag, L"Servers");
    // The first item is column 1, the second library, which becomes the one shown.
    ASSERT_EQ(viewer->LibraryCount(), 2u);
    EXPECT_EQ(ItemTexts(viewer->InterfaceList()), (std::vector<std::wstring>{L"Mood", L"Timing"}));
    // A shorter menu afterwards leaves no item of the longer one behind.
    ClickButton(viewer->Toolbar(), kToolbox);
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Gadget control"}));
    // Both menus had entries, so no beep came.
    EXPECT_EQ(prompter.beeps, 0);
}

TEST_F(ObjectViewerTest, ClosingKeepsPaneAndPlaceReleasesTheLibraryAndOpensAgain) {
    // A copy, so that deleting it after closing shows the viewer let go of the file.
    const std::wstring copy = TempPath(L"viewer-copy.tlb");
    ASSERT_TRUE(CopyFileW(TestLibrary().c_str(), copy.c_str(), FALSE));
    viewer->OpenTypeLib(copy, L"");
    ASSERT_EQ(viewer->LibraryCount(), 1u);

    // The splitter dragged with the mouse, kept within its reach.
    RECT list{};
    GetWindowRect(viewer->InterfaceList(), &list);
    // Turns the list's screen rectangle into the viewer's client coordinates.
    MapWindowPoints(nullptr, viewer->Handle(), reinterpret_cast<POINT*>(&list), 2);
    const int before = viewer->LeftPane();
    const int y = (list.top + list.bottom) / 2;
    // Drags from one pixel right of the left list to 60 pixels further.
    real_input::Drag(viewer->Handle(), POINT{list.right + 1, y}, POINT{list.right + 61, y});
    // The pane is kept in twips at 15 per pixel: 60 pixels is 900 twips, give or take 30, which is
    // two pixels.
    EXPECT_NEAR(viewer->LeftPane(), before + 60 * 15, 30);
    GetWindowRect(viewer->MemberList(), &list);
    MapWindowPoints(nullptr, viewer->Handle(), reinterpret_cast<POINT*>(&list), 2);
    // The member list starts at the pane's width in pixels plus about 2.
    EXPECT_NEAR(list.left, viewer->LeftPane() / 15 + 2, 2);

    MoveWindow(viewer->Handle(), 20, 30, 600, 400, TRUE);
    // The same command the close box sends.
    SendMessageW(viewer->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    real_input::Pump();
    // Closing destroys the window and releases every library.
    EXPECT_EQ(viewer->Handle(), nullptr);
    EXPECT_EQ(viewer->LibraryCount(), 0u);
    const SettingsStore& settings = SettingsStore::Instance();
    // The pane goes to the viewer's own section and the place to the position section, in twips:
    // 20 pixels is 300, 600 pixels is 9000.
    EXPECT_EQ(settings.GetLong(L"ObjExplorerSettings", L"LeftPane", 0), viewer->LeftPane());
    EXPECT_EQ(settings.GetLong(L"PosSettings", L"frmObjectExplorer_Left", 0), 20 * 15);
    EXPECT_EQ(settings.GetLong(L"PosSettings", L"frmObjectExplorer_Width", 0), 600 * 15);
    // Let go of: the file can go.
    EXPECT_TRUE(DeleteFileW(copy.c_str()));

    const int pane = viewer->LeftPane();
    viewer.reset();
    // A new viewer reads the pane and the place back.
    viewer = std::make_unique<frmObjectExplorer>(main, main.Popups());
    ASSERT_TRUE(viewer->ShowViewer());
    EXPECT_EQ(viewer->LeftPane(), pane);
    RECT place{};
    GetWindowRect(viewer->Handle(), &place);
    // The place is measured in the main window's client window, where the viewer sits.
    MapWindowPoints(nullptr, main.ClientWindow(), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, 20);
    EXPECT_EQ(place.right - place.left, 600);
    viewer->OpenTypeLib(TestLibrary(), L"");
    // After a close, opening works again.
    EXPECT_EQ(viewer->LibraryCount(), 1u);
}

// Registers Typeforge from the build's library, takes templates from the test folder, collects
// every reported line, and picks the pop-up's first item while keeping its caption.
class WrapperTest : public ObjectViewerTest {
protected:
    void SetUp() override {
        ObjectViewerTest::SetUp();
        viewer->generator.ensureRegistered = [] { return RegisterServerDll(WindowsPath(TYPEFORGE_DLL)); };
        viewer->templateFolder = [] { return WindowsPath(VIEWER_TEST_DIR "/templates"); };
        viewer->report = [this](const std::wstring& line) { reported.push_back(line); };
        viewer->trackPopup = [this](HMENU menu, POINT, HWND) -> UINT {
            wchar_t text[100] = {};
            GetMenuStringW(menu, 0, text, 100, MF_BYPOSITION);
            popupFirst = text;
            return GetMenuItemID(menu, 0);
        };
        // A temporary project folder. An old header is deleted first so a previous run's file
        // cannot pass the checks.
        folder = TempPath(L"viewer-project");
        CreateDirectoryW(folder.c_str(), nullptr);
        DeleteFileW(Header().c_str());
    }
    void TearDown() override {
        DeleteFileW(Header().c_str());
        RemoveDirectoryW(folder.c_str());
        ObjectViewerTest::TearDown();
    }
    // The header's name is the library's name plus "Wrappers.h", inside the project folder.
    std::wstring Header() const { return folder + L"\\ViewerTestLibWrappers.h"; }

    std::wstring folder, popupFirst;
    std::vector<std::wstring> reported;
};

TEST_F(WrapperTest, ALibraryOrOneClassBecomesAHeaderInTheProject) {
    std::vector<std::wstring> added;
    // With a project folder the header goes straight there, with no save dialog.
    viewer->projectFolder = [this] { return folder; };
    viewer->addToProject = [&](const std::wstring& header) {
        added.push_back(header);
        return true;
    };
    viewer->OpenTypeLib(TestLibrary(), L"");

    // The class, from its context menu.
    ClickItem(viewer->InterfaceList(), L"Gadget", true);
    EXPECT_EQ(popupFirst, L"Generate C++ wrapper\x2026");
    // The message streamed here is built only when the assertion fails, that is when a message
    // exists.
    ASSERT_TRUE(prompter.shown.empty()) << std::string(prompter.shown[0].text.begin(), prompter.shown[0].text.end());
    std::string text = ReadText(Header());
    EXPECT_EQ(text.rfind("// wrappers of ViewerTestLib\nCOCLASS Gadget\n", 0), 0u) << text;
    // Interfaces the class does not use are left out of its header.
    EXPECT_EQ(text.find("DISPINTERFACE DPanel"), std::string::npos) << text;  // the class does not use it
    ASSERT_EQ(added, (std::vector<std::wstring>{Header()}));
    ASSERT_EQ(reported.size(), 1u);
    // One line reported, naming the class, the file and that the header was added to the project.
    EXPECT_EQ(reported[0], L"C++ wrapper of Gadget written to " + Header() + L" and added to the project");

    // The whole library, from the toolbar.
    ClickItem(viewer->InterfaceList(), L"IGadget");
    // With an interface rather than a class chosen, the toolbar button writes the whole library,
    // over the same header.
    ClickButton(viewer->Toolbar(), kWrapper);
    text = ReadText(Header());
    EXPECT_NE(text.find("DPanel"), std::string::npos) << text;
    EXPECT_NE(text.find("Shade"), std::string::npos) << text;
    EXPECT_EQ(reported.back(), L"C++ wrapper of ViewerTestLib written to " + Header() + L" and added to the project");
}

TEST_F(WrapperTest, TheShippedTemplateIsFoundInTheBuildTreeAndWritesTheClasses) {
    // No "Templates\Typeforge" beside the test program: the source tree's templates.
    const std::wstring templates = WrapperTemplateFolder(ProgramFolder());
    EXPECT_NE(GetFileAttributesW((templates + L"\\QuilWrappers.xsl").c_str()), INVALID_FILE_ATTRIBUTES)
        << std::string(templates.begin(), templates.end());
    viewer->templateFolder = [&] { return templates; };
    viewer->projectFolder = [this] { return folder; };
    viewer->OpenTypeLib(TestLibrary(), L"");
    ClickButton(viewer->Toolbar(), kWrapper);
    ASSERT_TRUE(prompter.shown.empty()) << std::string(prompter.shown[0].text.begin(), prompter.shown[0].text.end());
    const std::string header = ReadText(Header());
    // Each interface becomes a class named C plus its name, built on QuilDispatchDriver, and each
    // enumeration an enum.
    EXPECT_NE(header.find("class CIGadget : public QuilDispatchDriver"), std::string::npos) << header;
    EXPECT_NE(header.find("enum Shade"), std::string::npos) << header;
}

TEST_F(WrapperTest, WithoutAProjectTheUserNamesTheFileAndFailuresAreShown) {
    // projectFolder is left at its default empty answer, so the user is asked where to save.
    viewer->OpenTypeLib(TestLibrary(), L"");
    const std::wstring chosen = folder + L"\\Chosen.h";
    prompter.fileAnswers.push_back(chosen);
    ClickButton(viewer->Toolbar(), kWrapper);
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].kind, FileDialogRequest::Kind::Save);
    // The save dialog proposes the library's name plus "Wrappers.h".
    EXPECT_EQ(prompter.fileDialogs[0].proposed, L"ViewerTestLibWrappers.h");
    EXPECT_NE(ReadText(chosen).find("// wrappers of ViewerTestLib"), std::string::npos);
    // Without a project, the report says nothing about adding the header to one.
    EXPECT_EQ(reported.back(), L"C++ wrapper of ViewerTestLib written to " + chosen);
    DeleteFileW(chosen.c_str());

    // Cancelled: nothing happens.
    ClickButton(viewer->Toolbar(), kWrapper);
    // With no file queued the save dialog is cancelled, and nothing more is reported.
    EXPECT_EQ(reported.size(), 1u);

    // No template: Typeforge's own message.
    const std::wstring empty = folder + L"\\NoTemplates";
    CreateDirectoryW(empty.c_str(), nullptr);
    viewer->templateFolder = [&] { return empty; };
    viewer->projectFolder = [this] { return folder; };
    ClickButton(viewer->Toolbar(), kWrapper);
    // Exactly one message, Typeforge's own, with the error icon.
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, L"Can't load " + empty + L"\\QuilWrappers.xsl template, aborting");
    EXPECT_EQ(prompter.shown[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // No header was written.
    EXPECT_FALSE(GetFileAttributesW(Header().c_str()) != INVALID_FILE_ATTRIBUTES);
    RemoveDirectoryW(empty.c_str());
}

}  // namespace
