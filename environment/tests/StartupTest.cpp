// Start-up as the program runs it, with the start page answered by the test.
#include "ShellTestSupport.h"
#include "RecordingHelpViewer.h"

#include <htmlhelp.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "quillonenv.h"
#include "app/Application.h"
#include "designer/clsForms.h"
#include "findinfiles/frmFindInFiles.h"
#include "help/HelpService.h"
#include "options/frmOptions.h"
#include "project/frmProjectEx.h"
#include "shell/Association.h"
#include "base/ErrorReporter.h"
#include "shell/Tips.h"
#include "viewer/frmObjectExplorer.h"

namespace {

std::wstring ClassesValue(const std::wstring& key) {
    wchar_t value[512] = {};
    LONG size = sizeof value;
    return RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), value, &size) == ERROR_SUCCESS ? value : L"<missing>";
}

std::wstring CaptionOf(HWND window) {
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

// Sends a notification without its header to a window whose procedure is this program's
// own (the system's controls are not ours to test), counting them.
BOOL CALLBACK SendEmptyNotification(HWND window, LPARAM counter) {
    HMODULE owner = nullptr;
    const auto procedure = reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           procedure, &owner) &&
        owner == GetModuleHandleW(nullptr)) {
        SendMessageW(window, WM_NOTIFY, 0, 0);
        ++*reinterpret_cast<int*>(counter);
    }
    return TRUE;
}

BOOL CALLBACK SendEmptyNotificationsWithin(HWND window, LPARAM counter) {
    SendEmptyNotification(window, counter);
    EnumChildWindows(window, SendEmptyNotification, counter);
    return TRUE;
}

}  // namespace

TEST_F(ShellTest, StartUpCreatesTheSingletonsInOrderAndWritesTheSettings) {
    SettingsStore::Instance().SaveLong(L"Options", L"Show Tips at Startup", 0);
    QuillonApplication& application = QuillonApplication::Instance();
    application.recoveryRoot = TempPath(L"QuillonStartupRecovery");  // no note from an earlier run
    bool firstChoiceEnabled = true;
    application.runStartPage = [&](frmStartPage& page) {
        firstChoiceEnabled = page.IsChoiceEnabled(0);
        page.Choose(3);
        return page.Result();
    };
    // The add-ins that come with Quillon, where other tests registered them in this prefix.
    std::vector<std::wstring> notLoadable;
    for (const wchar_t* progId : {L"QuilRAravevi.Builder", L"Tablemaker.Wizard"}) {
        CLSID registered{};
        if (FAILED(CLSIDFromProgID(progId, &registered)))
            notLoadable.push_back(L"Add-in '" + std::wstring(progId) + L"' can not be loaded!");
    }
    application.Main(GetModuleHandleW(nullptr), L"");
    EXPECT_EQ(application.created, (std::vector<std::wstring>{L"frmSplash", L"frmDraw", L"frmMain", L"frmSearch", L"frmOutput", L"frmObjectExplorer", L"frmTip"}));
    EXPECT_FALSE(firstChoiceEnabled);  // the recent-files list is empty
    EXPECT_EQ(SettingsStore::Instance().GetString(L"General", L"Version"), L"1.00.0001");
    EXPECT_EQ(SettingsStore::Instance().GetString(L"General", L"InstallPath"), ProgramFolder());
    EXPECT_NE(ReadBytes(ProgramFolder() + L"\\Quillon.log").find("Information: Application start"), std::string::npos);
    ASSERT_TRUE(application.TipWindow());
    EXPECT_FALSE(IsWindowVisible(application.TipWindow()->Handle()));  // "Show Tips at Startup" is 0
    EXPECT_FALSE(application.TipWindow()->ShowAtStartupChecked());
    EXPECT_EQ(ClassesValue(L".qcp"), L"Quillon");
    EXPECT_EQ(ClassesValue(L"Quillon\\Shell\\Open\\Command"), L"\"" + ProgramFolder() + L"\\Quillon.exe\" \"%1\"");
    // No add-in file beside this program: its default slots are the project builder and the
    // database wizard. One that is not registered here cannot be loaded, and says so.
    std::vector<std::wstring> shown;
    for (const auto& message : prompter.shown) shown.push_back(message.text);
    EXPECT_EQ(shown, notLoadable);
    ASSERT_TRUE(application.AddIns());
    EXPECT_EQ(application.AddIns()->count(), 2);
    ITypeLib* library = nullptr;  // registered for add-ins in other processes
    EXPECT_EQ(LoadRegTypeLib(LIBID_QuillonEnv, 1, 0, 0, &library), S_OK);
    if (library) library->Release();
    // The Help menu (with no document: the explorer's selected help file), the explorer's
    // links, the add-ins' PresentHelpFile, the object viewer's and the forms' topics all
    // reach the help service.
    RecordingViewer viewer;
    application.UseHelpViewer(&viewer);
    const std::wstring helpFolder = TempPath(L"QuillonStartupHelp"), helpFile = helpFolder + L"\\QuillonHelp.chm";
    std::filesystem::create_directories(helpFolder + L"\\Galery\\iHelp");
    std::ofstream(std::filesystem::path(helpFile)) << "ITSF";
    std::ofstream(std::filesystem::path(helpFolder + L"\\Galery\\iHelp\\QuillonHelp.cfg"))
        << "[Help File]\nLocation=QuillonHelp.chm\n[Map]\n20=menus.htm\n";
    application.Help().programFolder = [&] { return helpFolder; };
    ASSERT_TRUE(application.Explorer());
    application.Explorer()->ClearHelpList();
    application.Explorer()->AddHelpEntry(L"Test help", 5, L"x.hlp", true);
    application.MainWindow()->RunCommand(L"mnuHelpContents");
    application.MainWindow()->RunCommand(L"mnuHelpSearch");
    application.Explorer()->PresentSearch();
    application.MainWindow()->RunCommand(L"mnuHelpQuillon");
    EXPECT_EQ(application.DocumentsFace()->PresentHelpFile(-20, nullptr), S_OK);
    application.ObjectViewer()->presentTopic(L"y.chm", 4);
    application.Forms()->PresentTopic(L"z.hlp", 6);
    const std::wstring address = L"mk:@MSITStore:" + helpFile;
    EXPECT_EQ(viewer.calls, (std::vector<ViewerCall>{{L"WinHelp", L"x.hlp", HELP_CONTENTS, L"", 0},
                                                     {L"WinHelp", L"x.hlp", HELP_PARTIALKEY, L"", 0},
                                                     {L"WinHelp", L"x.hlp", HELP_PARTIALKEY, L"", 0},
                                                     {L"HtmlHelp", address, HH_DISPLAY_TOPIC, L"", 0},
                                                     {L"HtmlHelp", address + L"::/menus.htm", HH_DISPLAY_TOPIC, L"", 0},
                                                     {L"HtmlHelp", L"y.chm", HH_HELP_CONTEXT, L"", 4},
                                                     {L"WinHelp", L"z.hlp", HELP_CONTEXT, L"", 6}}));
    application.Help().programFolder = nullptr;
    application.UseHelpViewer(nullptr);
    application.Explorer()->ClearHelpList();
    std::filesystem::remove_all(helpFolder);
    // File > Find in files opens its dialog over the main window, in the current folder here.
    ASSERT_TRUE(application.FindInFiles());
    std::wstring findCaption;
    bool mainDisabled = false;
    application.FindInFiles()->onShown = [&](frmFindInFiles& dialog) {
        wchar_t caption[64] = {};
        GetWindowTextW(dialog.Handle(), caption, 64);
        findCaption = caption;
        mainDisabled = !IsWindowEnabled(application.MainWindow()->Handle());
        dialog.ClickCancel();
    };
    application.MainWindow()->RunCommand(L"mnuFileFind");
    application.FindInFiles()->onShown = nullptr;
    EXPECT_EQ(findCaption, L"Find in files");
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(IsWindowEnabled(application.MainWindow()->Handle()));
    // View > Options opens its dialog over the main window; OK tells the tool windows.
    std::wstring optionsCaption;
    int dockingTold = 0;
    const auto applyDocking = application.DockingOptionsChanged;
    application.DockingOptionsChanged = [&] { ++dockingTold; };
    application.onOptionsShown = [&](frmOptions& dialog) {
        optionsCaption = CaptionOf(dialog.Handle());
        mainDisabled = !IsWindowEnabled(application.MainWindow()->Handle());
        dialog.ClickOK();
    };
    application.MainWindow()->RunCommand(L"mnuViewOptions");
    application.onOptionsShown = nullptr;
    application.DockingOptionsChanged = applyDocking;
    EXPECT_EQ(optionsCaption, L"Options");
    EXPECT_TRUE(mainDisabled);
    EXPECT_EQ(dockingTold, 1);
    // Tools > Object viewer shows the viewer; shutdown puts it away with its pane width.
    application.MainWindow()->RunCommand(L"mnuToolObjectViewer");
    ASSERT_TRUE(application.ObjectViewer());
    EXPECT_TRUE(application.ObjectViewer()->IsShown());
    // Any program can send a notification without its header; the environment's windows
    // ignore it.
    int ownWindows = 0;
    EnumThreadWindows(GetCurrentThreadId(), SendEmptyNotificationsWithin, reinterpret_cast<LPARAM>(&ownWindows));
    EXPECT_GT(ownWindows, 5);
    SendMessageW(application.MainWindow()->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(application.MainWindow()->Handle(), nullptr);
    EXPECT_FALSE(application.AddIns());  // released at shutdown
    EXPECT_FALSE(application.ObjectViewer());
    EXPECT_NE(SettingsStore::Instance().GetString(L"ObjExplorerSettings", L"LeftPane"), L"");
}

TEST_F(ShellTest, CommandLineArgumentsOpenProjectsAndExistingFiles) {
    QuillonApplication& application = QuillonApplication::Instance();
    std::vector<std::wstring> opened;
    application.openProject = [&](const std::wstring& path) { opened.push_back(L"project " + path); };
    application.openDocument = [&](const std::wstring& path) { opened.push_back(L"document " + path); };
    SettingsStore::Instance().SaveLong(L"Options", L"Show Tips at Startup", 0);
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    application.Main(GetModuleHandleW(nullptr), std::wstring(L"a.QCP ") + exe + L" C:\\no such\\file.cpp");
    EXPECT_EQ(opened, (std::vector<std::wstring>{L"project a.QCP", std::wstring(L"document ") + exe}));
    SendMessageW(application.MainWindow()->Handle(), WM_CLOSE, 0, 0);
    application.openProject = nullptr;
    application.openDocument = nullptr;
}

// Closed, the tip hands the activation back to the main window: the keys reach it at once
// (F6 did nothing after the tip at start-up until the main window was clicked).
TEST(Tips, ClosingGivesTheActivationBackToTheOwner) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    SetForegroundWindow(owner);
    frmTip tip;
    ASSERT_TRUE(tip.Load(GetModuleHandleW(nullptr), owner));
    PostMessageW(tip.Handle(), WM_COMMAND, IDCANCEL, 0);
    tip.ShowModal();
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindowVisible(tip.Handle()));
    EXPECT_EQ(GetActiveWindow(), owner);
    tip.Destroy();
    DestroyWindow(owner);
}

TEST(Tips, ReadsNonEmptyLinesAndPicksAnotherOne) {
    const std::wstring path = TempPath(L"tips_test.txt");
    {
        std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary);
        out << "First tip\r\n\r\n   \r\nSecond tip\r\nThird tip";
    }
    TipList tips;
    ASSERT_TRUE(tips.Load(path));
    EXPECT_EQ(tips.Tips(), (std::vector<std::wstring>{L"First tip", L"Second tip", L"Third tip"}));
    std::mt19937 random(7);
    int current = 0;
    for (int i = 0; i < 20; ++i) {
        const int next = tips.PickOther(current, random);
        EXPECT_NE(next, current);
        current = next;
    }
    DeleteFileW(path.c_str());
    EXPECT_FALSE(tips.Load(path));
    EXPECT_EQ(TipList::MissingFileText(),
              L"That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file named TIPOFDAY.TXT using NotePad "
              L"with 1 tip per line. Then place it in the same directory as the application. ");
}

TEST(StartPage, ChoicesAndTheSystemMenuClose) {
    frmStartPage page;
    ASSERT_TRUE(page.Create(GetModuleHandleW(nullptr), nullptr));
    page.EnableChoice(0, false);
    page.Choose(0);  // disabled: nothing happens
    EXPECT_EQ(page.Result(), -1);
    page.Choose(2);
    EXPECT_EQ(page.Result(), 2);
    SendMessageW(page.Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(page.Result(), -1);
    EXPECT_TRUE(IsWindow(page.Handle()));  // the close is cancelled: the page only hides
    page.Destroy();
}
