// The main window with real windows: enabling rules, routing, the Window list and placement.
#include "ShellTestSupport.h"

#include <memory>

#include "base/DocumentWindow.h"
#include "base/WindowMenu.h"
#include "base/WindowPlace.h"
#include "shell/frmMain.h"

namespace {

// Stands in for a document window: it records the command names routed to it, counts edit-menu
// refreshes and saves, reports a fixed file name and remembers the name that SaveAs received.
class FakeDocument final : public DocumentWindow {
public:
    std::vector<std::wstring> commands;
    int editUpdates = 0, saves = 0;
    void ExecuteMenuCommand(const std::wstring& command) override { commands.push_back(command); }
    void UpdateEditMenu(MenuModel&) override { ++editUpdates; }
    bool Save() override {
        ++saves;
        return true;
    }
    // Save As is expected to propose this fixed name in its dialog.
    std::wstring FileName() const override { return L"C:\\src\\old.cpp"; }
    bool SaveAs(const std::wstring& name) override {
        savedAs = name;
        return true;
    }
    std::wstring savedAs;
};

class MainWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        main = std::make_unique<frmMain>();
        ASSERT_TRUE(main->Load(GetModuleHandleW(nullptr)));
        ShowWindow(main->Handle(), SW_SHOW);
    }
    void TearDown() override {
        // Each child's document is detached before the main window is destroyed, so the closing
        // children no longer reach the fake documents.
        for (auto& document : documents) AttachDocument(document.first, nullptr);
        main.reset();
        ShellTest::TearDown();
    }
    // An MDI child with a tag and a fake document behind it; the newest is on top.
    HWND AddDocument(const std::wstring& caption, WindowTag tag) {
        MDICREATESTRUCTW create{};
        create.szClass = L"MDICHILDTEST";
        create.szTitle = caption.c_str();
        create.hOwner = GetModuleHandleW(nullptr);
        create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
        create.style = WS_VISIBLE;
        // The child class is registered once per process; if registration fails, the flag stays
        // false and the next call tries again.
        static bool registered = false;
        if (!registered) {
            WNDCLASSW child{};
            child.lpfnWndProc = DefMDIChildProcW;
            child.hInstance = GetModuleHandleW(nullptr);
            child.lpszClassName = L"MDICHILDTEST";
            registered = RegisterClassW(&child) != 0;
        }
        // WM_MDICREATE makes the MDI client create the child; the window-list test relies on the
        // newest child becoming the active one.
        HWND window = reinterpret_cast<HWND>(SendMessageW(main->ClientWindow(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        SetWindowTag(window, tag);
        auto document = std::make_unique<FakeDocument>();
        // The document is handed over as a raw pointer, while ownership stays in documents, which
        // keeps the document alive until TearDown detaches it.
        AttachDocument(window, document.get());
        documents.emplace_back(window, std::move(document));
        return window;
    }
    FakeDocument& DocumentFor(HWND window) {
        for (auto& document : documents)
            if (document.first == window) return *document.second;
        // An unknown window throws, which makes the calling test fail.
        throw std::runtime_error("no document");
    }
    bool Enabled(const wchar_t* name) { return main->Menus().Find(name)->enabled; }

    std::unique_ptr<frmMain> main;
    std::vector<std::pair<HWND, std::unique_ptr<FakeDocument>>> documents;
};

}  // namespace

TEST_F(MainWindow, TheMenuTreeHasItsCaptionsKeysAndHiddenItems) {
    MenuModel& menus = main->Menus();
    struct Case { const wchar_t* name; const wchar_t* caption; const wchar_t* shortcut; };
    const Case cases[] = {
        {L"mnuFileNew", L"&New", L"Ctrl+N"},        {L"mnuFileSaveAs", L"Save &As...", L""},
        {L"mnuFileProperties", L"Propert&ies", L"F4"}, {L"mnuEditDelete", L"&Delete", L"Del"},
        {L"mnuFormatFullScreen", L"Form to full s&creen", L""}, {L"mnuViewOutput", L"&Output", L"Ctrl+B"},
        {L"mnuWindowNext", L"&Next", L"Ctrl+F6"},   {L"mnuHelpQuillon", L"&Quillon help", L"Shift+F1"},
    };
    for (const Case& c : cases) {
        MenuItem* item = menus.Find(c.name);
        ASSERT_TRUE(item) << std::wstring(c.name).size();
        EXPECT_EQ(item->caption, c.caption);
        EXPECT_EQ(item->shortcut, c.shortcut);
    }
    // mnuFormat is in this list because it stays hidden while no form is active.
    for (const wchar_t* hidden : {L"mnuFileBar6", L"mnuUserProjectSep", L"mnuToolsSep", L"mnuWindowSep", L"mnuFormat"})
        EXPECT_FALSE(menus.Find(hidden)->visible) << hidden;
    EXPECT_TRUE(menus.Find(L"mnuViewToolbar")->checked);
    EXPECT_EQ(main->StatusText(), L"Ready");
}

TEST_F(MainWindow, EnablingRulesFollowTheActiveDocument) {
    // No document: Edit and Save are off, F1 has no document to go to.
    main->ApplyMenuRules(L"mnuEdit");
    // Rules are applied one top menu at a time, so each menu whose items are checked below is
    // refreshed first.
    main->ApplyMenuRules(L"mnuFile");
    for (const wchar_t* name : {L"mnuEditCut", L"mnuEditGoto", L"mnuEditZoom", L"mnuEditSelectAll"}) EXPECT_FALSE(Enabled(name));
    EXPECT_FALSE(Enabled(L"mnuFileSave"));
    EXPECT_FALSE(Enabled(L"mnuFilePrint"));

    HWND code = AddDocument(L"main.cpp", WindowTag::Code);
    main->SetActiveForm(code);
    main->ApplyMenuRules(L"mnuEdit");
    main->ApplyMenuRules(L"mnuFile");
    EXPECT_TRUE(Enabled(L"mnuEditGoto"));
    // Goto belongs to code windows and Zoom belongs to forms; activating a form below swaps both.
    EXPECT_FALSE(Enabled(L"mnuEditZoom"));
    // Applying the Edit rules also asks the active document to update the edit menu itself.
    EXPECT_GT(DocumentFor(code).editUpdates, 0);
    EXPECT_TRUE(Enabled(L"mnuFileSave"));
    EXPECT_TRUE(Enabled(L"mnuFileSaveAs"));
    EXPECT_FALSE(main->Menus().Find(L"mnuFormat")->visible);

    HWND form = AddDocument(L"frmMain.form", WindowTag::Form);
    main->SetActiveForm(form);
    main->ApplyMenuRules(L"mnuEdit");
    EXPECT_FALSE(Enabled(L"mnuEditGoto"));
    EXPECT_TRUE(Enabled(L"mnuEditZoom"));
    EXPECT_TRUE(main->Menus().Find(L"mnuFormat")->visible);  // only while a form is active

    HWND project = AddDocument(L"Project", WindowTag::Project);
    main->SetActiveForm(project);
    main->ApplyMenuRules(L"mnuFile");
    main->ApplyMenuRules(L"mnuEdit");
    // For a project window, Save depends on isProjectOpen, which the test replaces further down
    // with a lambda that returns true.
    EXPECT_FALSE(Enabled(L"mnuFileSave"));  // no project open
    EXPECT_FALSE(Enabled(L"mnuFileSaveAs"));
    EXPECT_FALSE(Enabled(L"mnuEditZoom"));
    main->isProjectOpen = [] { return true; };
    main->ApplyMenuRules(L"mnuFile");
    EXPECT_TRUE(Enabled(L"mnuFileSave"));
    EXPECT_FALSE(Enabled(L"mnuFileSaveProject"));  // the project component is not part of the program yet
}

TEST_F(MainWindow, CommandsReachTheActiveDocumentByName) {
    HWND code = AddDocument(L"main.cpp", WindowTag::Code);
    main->SetActiveForm(code);
    main->RunCommand(L"mnuEditCut");
    main->RunCommand(L"mnuFormatFullScreen");
    main->RunCommand(L"mnuFileSave");
    // mnuEditCut reaches the document under its own name and mnuFormatFullScreen arrives as
    // mnuFormatFull, while mnuFileSave calls Save instead of being added to commands.
    EXPECT_EQ(DocumentFor(code).commands, (std::vector<std::wstring>{L"mnuEditCut", L"mnuFormatFull"}));
    EXPECT_EQ(DocumentFor(code).saves, 1);
    // With no WhatsNew.HTM file in the installation directory, the command shows a message instead
    // of opening the file.
    main->RunCommand(L"mnuHelpWhatsNew");
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().text,
              L"There is not file WhatsNew.HTM in your installation directory. Go to\r\n" + ProductWebAddress() +
                  L"\r\nto get more information");
}

TEST_F(MainWindow, TheWindowListShowsNineAndTheFirstIsActive) {
    std::vector<HWND> windows;
    // Ten children are created; the newest, file9.cpp, is active and listed first.
    for (int i = 0; i < 10; ++i) windows.push_back(AddDocument(L"file" + std::to_wstring(i) + L".cpp", WindowTag::Code));
    main->WindowList().CreateWindowMenu(true);
    MenuModel& menus = main->Menus();
    EXPECT_EQ(menus.Find(L"mnuWindowEl", 0)->caption, L"&1 file9.cpp");
    EXPECT_TRUE(menus.Find(L"mnuWindowEl", 8)->visible);
    // Only nine entries are shown, on items 0 to 8, and item 9 stays hidden.
    EXPECT_FALSE(menus.Find(L"mnuWindowEl", 9)->visible);
    EXPECT_EQ(main->GetActiveForm(), windows[9]);
    main->ApplyMenuRules(L"mnuWindow");
    EXPECT_TRUE(Enabled(L"mnuWindowNext"));
    // Next activates the child listed below the active one, file8.cpp.
    main->RunCommand(L"mnuWindowNext");
    EXPECT_EQ(main->GetActiveForm(), windows[8]);
    main->RunCommand(L"mnuWindowClose");
    EXPECT_FALSE(IsWindow(windows[8]));
    main->WindowList().CreateWindowMenu(true);
    // After the close, the first code window in the rebuilt list is the one that is now active.
    EXPECT_EQ(main->FindFirstForm(WindowTag::Code), main->GetActiveForm());
}

TEST_F(MainWindow, PlacementIsSavedInTwipsButNotWhenMinimised) {
    MoveWindow(main->Handle(), 20, 30, 400, 300, TRUE);
    main->SavePlacement();
    const SettingsStore& settings = SettingsStore::Instance();
    // Pixels are stored as twips at 15 per pixel: 20 gives 300, 30 gives 450, 400 gives 6000 and
    // 300 gives 4500.
    EXPECT_EQ(settings.GetLong(L"Settings", L"MainLeft", 0), 300);
    EXPECT_EQ(settings.GetLong(L"Settings", L"MainTop", 0), 450);
    EXPECT_EQ(settings.GetLong(L"Settings", L"MainWidth", 0), 6000);
    EXPECT_EQ(settings.GetLong(L"Settings", L"MainHeight", 0), 4500);
    ShowWindow(main->Handle(), SW_MINIMIZE);
    // A minimised window's place is not saved, so MainLeft keeps 300.
    main->SavePlacement();
    EXPECT_EQ(settings.GetLong(L"Settings", L"MainLeft", 0), 300);
}

TEST(SettingsStore, NumbersAreReadWithinTheirRange) {
    const SettingsStore& settings = SettingsStore::Instance();
    struct Case {
        const wchar_t* stored;
        long expected;  // within -100..100, fallback 5
    };
    const Case cases[] = {
        {L"42", 42}, {L"1e30", 100}, {L"-1e30", -100}, {L"nan", 5}, {L"99999999999999999999", 100}, {L"", 5},
    };
    for (const Case& c : cases) {
        settings.SaveString(L"RangeTest", L"Number", c.stored);
        EXPECT_EQ(settings.GetLong(L"RangeTest", L"Number", 5, -100, 100), c.expected) << c.stored;
    }
    settings.DeleteSection(L"RangeTest");
    // Once the section is deleted, the key reads as the fallback.
    EXPECT_EQ(settings.GetLong(L"RangeTest", L"Number", 5), 5);
}

TEST_F(MainWindow, StoredPlacesOfAbsurdNumbersOpenWhereAUserCanReachTheWindow) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const SettingsStore& settings = SettingsStore::Instance();
    struct Case { const wchar_t* left; const wchar_t* width; };
    // Each case writes the same value to left and top and the same value to width and height,
    // covering zero, negative, overflowing and NaN input.
    const Case cases[] = {
        {L"0", L"0"}, {L"300", L"-6000"}, {L"1e30", L"6000"}, {L"300", L"1e30"}, {L"nan", L"nan"},
        {L"99999999999999999999", L"99999999999999999999"}, {L"-99999999999999999999", L"99999999999999999999"},
        {L"-1e30", L"6000"},
    };
    for (const auto& [left, width] : cases) {
        settings.SaveString(L"Settings", L"MainLeft", left);
        settings.SaveString(L"Settings", L"MainTop", left);
        settings.SaveString(L"Settings", L"MainWidth", width);
        settings.SaveString(L"Settings", L"MainHeight", width);
        frmMain again;
        ASSERT_TRUE(again.Load(GetModuleHandleW(nullptr)));
        RECT place;
        GetWindowRect(again.Handle(), &place);
        // Whatever was stored, the new window is at least 200 by 150 pixels, its top edge lies
        // inside the work area and part of it crosses the work area horizontally, so its title bar
        // can be reached.
        EXPECT_GE(place.right - place.left, 200) << left << " " << width;
        EXPECT_GE(place.bottom - place.top, 150) << left << " " << width;
        EXPECT_GT(place.right, work.left) << left << " " << width;
        EXPECT_LT(place.left, work.right) << left << " " << width;
        EXPECT_GE(place.top, work.top) << left << " " << width;
        EXPECT_LT(place.top, work.bottom) << left << " " << width;
    }
}

TEST_F(MainWindow, TheFirstStartTakesMostOfTheScreenAndAStoredPlaceComesBack) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT place;
    GetWindowRect(main->Handle(), &place);
    // With no stored place, the first start covers at least 80% of the work area in each
    // direction; a 1280-wide work area, for example, gives at least 1024.
    EXPECT_GE(place.right - place.left, (work.right - work.left) * 8 / 10);
    EXPECT_GE(place.bottom - place.top, (work.bottom - work.top) * 8 / 10);
    MoveWindow(main->Handle(), 20, 30, 600, 400, TRUE);
    main->SavePlacement();
    frmMain again;
    ASSERT_TRUE(again.Load(GetModuleHandleW(nullptr)));
    GetWindowRect(again.Handle(), &place);
    // The stored left edge and width come back exactly in a newly loaded window.
    EXPECT_EQ(place.left, 20);
    EXPECT_EQ(place.right - place.left, 600);
}

TEST(WindowPlace, StoredPlacesAUserCannotReachGiveWayToTheFallback) {
    const RECT work{0, 0, 1280, 994}, fallback = FirstStartPlace(work);
    // These values leave 64 pixels on each side of the 1280-wide work area, a width of 1152.
    EXPECT_EQ(fallback.left, 64);
    EXPECT_EQ(fallback.right, 1216);
    struct Case {
        RECT stored;
        RECT expected;
    };
    const Case cases[] = {
        {{100, 100, 900, 700}, {100, 100, 900, 700}},       // as stored
        {{0, 0, 0, 0}, fallback},                           // no size
        {{100, 100, 50, 60}, fallback},                     // negative size
        {{-5000, -5000, -4000, -4200}, fallback},           // far off the screen
        {{100, 2000, 900, 2600}, fallback},                 // below it
        {{0, 0, 3000, 2000}, {0, 0, 1280, 994}},            // larger than the screen: fits it
        {{-700, 100, 100, 600}, {-700, 100, 100, 600}},     // partly off, still reachable
    };
    for (const Case& c : cases) {
        const RECT got = ReachablePlace(c.stored, work, fallback);
        EXPECT_TRUE(got.left == c.expected.left && got.top == c.expected.top && got.right == c.expected.right &&
                    got.bottom == c.expected.bottom)
            << c.stored.left << "," << c.stored.top << " gave " << got.left << "," << got.top << "," << got.right << ","
            << got.bottom;
    }
}

namespace {
// The callback runs for each matching font; it sets the flag through the LPARAM and returns 0 to
// stop at the first match.
int CALLBACK NoteFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}
}  // namespace

// The caption buttons of document windows are drawn with Marlett; without it they show
// as letters.
TEST(Fonts, TheCaptionButtonFontIsThere) {
    LOGFONTW wanted{};
    wcscpy(wanted.lfFaceName, L"Marlett");
    wanted.lfCharSet = DEFAULT_CHARSET;
    bool found = false;
    HDC screen = GetDC(nullptr);
    // DEFAULT_CHARSET together with the face name enumerates that face in any character set.
    EnumFontFamiliesExW(screen, &wanted, NoteFont, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(found);
}

TEST_F(MainWindow, SaveAsAsksForANameAndHandsItToTheDocument) {
    HWND code = AddDocument(L"old.cpp", WindowTag::Code);
    main->SetActiveForm(code);
    prompter.fileAnswers = {L"C:\\src\\renamed.cpp"};
    main->RunCommand(L"mnuFileSaveAs");
    // Exactly one file dialog is shown, and its answer comes from prompter.fileAnswers.
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].title, L"Save file as...");
    EXPECT_EQ(prompter.fileDialogs[0].proposed, L"C:\\src\\old.cpp");
    EXPECT_EQ(DocumentFor(code).savedAs, L"C:\\src\\renamed.cpp");
}

TEST_F(MainWindow, TheMenuImageListHasEveryKey) {
    for (const wchar_t* key :
         {L"mnuFileOpen", L"mnuFileNew", L"mnuFileSave", L"mnuFileExit", L"mnuWindowCascade", L"mnuEditCopy",
          L"mnuEditCut", L"mnuEditDelete", L"mnuHelpContents", L"mnuWindowTileVertical", L"mnuEditPaste",
          L"mnuFileFind", L"mnuFilePrint", L"mnuFileProperties", L"mnuFileSaveAll", L"mnuViewToolbox", L"mnuEditUndo",
          L"mnuWindowTileHorizontal", L"mnuEditFind", L"FILE_IMPLEMENT", L"FILE_DEF", L"FILE_OTHER", L"mnuHelpSearch",
          L"mnuViewProjectExplorer", L"Hourglass"})
        EXPECT_GE(main->Images().Index(key), 0) << std::string(key, key + wcslen(key));
    // An unknown key gives -1, and each known key gives 0 or more.
    EXPECT_EQ(main->Images().Index(L"nothing"), -1);
    // The standard pictures keep their standard numbers: the toolbar shows them by number.
    EXPECT_EQ(main->Images().Index(L"mnuFileOpen"), STD_FILEOPEN);
    EXPECT_EQ(main->Images().Index(L"mnuEditPaste"), STD_PASTE);
    // The same picture is also available as a bitmap for a menu item.
    EXPECT_TRUE(main->Images().MenuBitmap(L"mnuFileOpen"));
}
