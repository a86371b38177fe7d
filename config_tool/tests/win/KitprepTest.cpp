// The wizard's steps on the display, driven through the handlers the buttons run, with the
// machine's registry, files and dialogs answered by the test and every message box seen.
#include <gtest/gtest.h>

#include <windows.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "Kitprep_Window.h"
#include "quil/QuilApp.h"
#include "quil/QuilPrompt.h"

namespace {

// Answers every machine question of the wizard from maps the test fills before Open(). File and
// folder dialogs take their answers from a queue, and opened programs are only recorded.
class FakeSystem : public kitprep::WizardSystem {
public:
    // Keys are the registry key, a bar, then the value name, which is how MachineValue builds its
    // lookup; a missing entry means the value does not exist.
    std::map<std::string, std::string> values;  // "key|value" -> text
    // Keys the test never set give an empty list; operator[] also inserts them.
    std::map<std::string, std::vector<std::string>> subkeys;
    std::set<std::string> files;
    // Patterns the test never set give an empty string.
    std::map<std::string, std::string> matches;
    // Path starts non-empty, so every computed Path ends with C:\Windows, as the summary and file
    // checks expect.
    std::map<std::string, std::string> environment{{"Path", "C:\\Windows"}, {"Include", ""}, {"Lib", ""}};
    std::string root;
    std::deque<std::string> chosen;  // answers of the file and folder dialogs; empty: cancelled
    std::vector<std::string> opened;
    bool wine = false;

    bool MachineValue(const std::string& key, const std::string& value, std::string& text) override {
        const auto found = values.find(key + "|" + value);
        if (found == values.end()) return false;
        text = found->second;
        return true;
    }
    std::vector<std::string> MachineSubkeys(const std::string& key) override { return subkeys[key]; }
    bool Opens(const std::string& path) override { return files.count(path) != 0; }
    std::string FirstMatch(const std::string& pattern) override { return matches[pattern]; }
    std::string Environment(const std::string& name) override { return environment[name]; }
    void SetEnvironment(const std::string& name, const std::string& value) override { environment[name] = value; }
    std::string InstallationRoot() override { return root; }
    bool ChooseFile(HWND, const std::string&, const std::string&, std::string& path) override { return Next(path); }
    bool ChooseFolder(HWND, const std::string&, std::string& folder) override { return Next(folder); }
    void Open(const std::string& program, const std::string& arguments) override {
        opened.push_back(program + " " + arguments);
    }
    void Beep() override {}
    bool UnderWine() override { return wine; }

private:
    // Pops the next queued answer; with the queue empty, the dialog reports that it was cancelled.
    bool Next(std::string& answer) {
        if (chosen.empty()) return false;
        answer = chosen.front();
        chosen.pop_front();
        return true;
    }
};

// Every message box of the wizard: its text, and the answer the test gave.
std::vector<std::string> g_messages;
// Consumed in order by successive message boxes; once the queue is empty, every box gets IDOK.
std::deque<int> g_answers;
// Installed as the message-box hook in SetUp, so no box is shown and each text is kept for the
// test to compare.
int Answer(HWND, const char* text, const char*, UINT) {
    g_messages.push_back(text);
    if (g_answers.empty()) return IDOK;
    const int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// Reads in binary so CRLF line ends reach the comparison unchanged.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Handles every queued message, so posted work such as closing the window has happened before the
// next check.
void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

class Wizard : public ::testing::Test {
protected:
    // Each test starts with no messages, no queued answers, a fresh temporary root holding only
    // Bin, and a browser version that lets step one pass.
    void SetUp() override {
        g_messages.clear();
        g_answers.clear();
        QuilSetMessageBoxHook(&Answer);
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps concurrent test processes from sharing a root.
        root = std::filesystem::path(temp) / ("kitprep-test-" + std::to_string(GetCurrentProcessId()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Bin");
        system.root = root.string();
        // Version 5.0.2314 is level 2, so Next leaves step one unless a test removes this value.
        system.values["Software\\Microsoft\\Internet Explorer|Version"] = "5.0.2314";
    }
    // The window is destroyed and its remaining messages handled while the hook is still
    // installed.
    void TearDown() override {
        window.reset();
        Pump();
        QuilSetMessageBoxHook(nullptr);
        // Taking an error_code keeps a failed removal from throwing during teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Step one shows its browser check as soon as the window opens, so registry values and files
    // must be set before this call.
    void Open() {
        window = std::make_unique<Kitprep_Window>(system);
        ASSERT_TRUE(window->Create());
        ShowWindow(window->m_hWnd, SW_SHOW);
        Pump();
    }
    // Casts the wizard's step to the page type the caller names; nothing checks that the type
    // matches the index.
    template <typename Page>
    Page& Step(int index) {
        return *static_cast<Page*>(window->Step(index));
    }
    bool Enabled(QuilControl& control) { return IsWindowEnabled(control.m_hWnd) != FALSE; }
    bool Visible(QuilControl& control) { return IsWindowVisible(control.m_hWnd) != FALSE; }

    // system is declared before window because the window is built over it; members are destroyed
    // in reverse order, so the window goes first.
    QuilApp app;
    std::filesystem::path root;
    FakeSystem system;
    std::unique_ptr<Kitprep_Window> window;
};

TEST_F(Wizard, NavigationFollowsTheStepsAndInternetExplorerGatesTheFirst) {
    // With the version value missing, step one shows the not-installed caption, and Next keeps it
    // at step 0 with a second caption.
    system.values.erase("Software\\Microsoft\\Internet Explorer|Version");
    Open();
    EXPECT_EQ(window->CurrentStep(), 0);
    auto& welcome = Step<CWizardStep_1>(0);
    EXPECT_STREQ(welcome.lblVersion.GetCaption(),
                 "It seems that your system does not have IE4.01 SP1 or later installed. Please install this product "
                 "and then run Quillon setup again.");
    EXPECT_EQ(welcome.lblVersion.Colour(), 255u);
    EXPECT_FALSE(Enabled(window->cmdPrev));
    EXPECT_FALSE(Enabled(window->cmdFinish));
    window->When_cmdNextClick();
    EXPECT_EQ(window->CurrentStep(), 0);
    EXPECT_STREQ(welcome.lblVersion.GetCaption(),
                 "Please install Microsoft Internet Explorer 4.01 with Service Pack 1; then re-run Quillon setup");

    window.reset();
    system.values["Software\\Microsoft\\Internet Explorer|Version"] = "4.72.3110.8";
    Open();
    EXPECT_EQ(Step<CWizardStep_1>(0).lblVersion.Colour(), 32768u);
    // Walks steps 1 to 5, checking that only the current page is visible and that Finish is
    // enabled on the last step alone; the last message, if any, names the check that stopped
    // navigation.
    for (int step = 1; step < 6; ++step) {
        window->When_cmdNextClick();
        ASSERT_EQ(window->CurrentStep(), step) << (g_messages.empty() ? "" : g_messages.back());
        EXPECT_TRUE(Enabled(window->cmdPrev));
        EXPECT_EQ(Enabled(window->cmdNext), step < 5);
        EXPECT_EQ(Enabled(window->cmdFinish), step == 5);
        EXPECT_TRUE(IsWindowVisible(window->Step(step)->m_hWnd));
        EXPECT_FALSE(IsWindowVisible(window->Step(step - 1)->m_hWnd));
    }
    EXPECT_STREQ(window->lblTitle.GetCaption(), "Finish");
    // The steps run from 0 to 5, so asking for step 6 fails.
    EXPECT_FALSE(window->GoToStep(6));
    window->When_cmdPrevClick();
    EXPECT_STREQ(window->lblTitle.GetCaption(), "Compile Quillon Library");
    EXPECT_TRUE(g_messages.empty());
}

// The VC6 ProductDir in the registry, plus an openable CL.EXE under its Bin, make step two fill
// the path and select MSVC when it is entered.
TEST_F(Wizard, VisualCppIsFoundOrChosenAndChecked) {
    const std::string vc = "C:\\VS\\VC98";
    system.values["Software\\Microsoft\\VisualStudio\\6.0\\Setup\\Microsoft Visual C++|ProductDir"] = vc;
    system.files.insert(vc + "\\Bin\\CL.EXE");
    Open();
    window->When_cmdNextClick();
    auto& page = Step<CWizardStep_2>(1);
    QuilString text;
    page.txtMSVCLoc.GetText(text);
    EXPECT_STREQ(text.c_str(), "C:\\VS\\VC98\\Bin\\CL.EXE");
    EXPECT_TRUE(page.rbMSVC.GetCheck());
    EXPECT_TRUE(Enabled(page.txtMSVCLoc));

    // Not used: the box and its button are disabled, the label grey, the path forgotten.
    page.rbNoMSVC.SetCheck(TRUE);
    // Setting a check from code sends no click notification, so the handler is called by hand to
    // update the controls.
    page.When_RBClick();
    EXPECT_FALSE(Enabled(page.txtMSVCLoc));
    EXPECT_FALSE(Enabled(page.cmdSelButton));
    EXPECT_EQ(page.lblMSVC.Colour(), 8421504u);
    window->When_cmdNextClick();
    EXPECT_EQ(window->CurrentStep(), 2);
    EXPECT_TRUE(window->Data().msvcCompiler.empty());

    // Chosen by hand: a path that is no compiler is refused with the wizard's message.
    window->When_cmdPrevClick();
    page.rbMSVC.SetCheck(TRUE);
    page.When_RBClick();
    // The queued dialog answer lands in the box, but it fails IsCompilerPath, so Next shows one
    // message and stays on step two.
    system.chosen.push_back("C:\\tools\\cl.exe");
    page.When_cmdSelButtonClick();
    window->When_cmdNextClick();
    EXPECT_EQ(window->CurrentStep(), 1);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Please enter location of the compiler; or uncheck it if you don't want to use it!");
    // A newer-layout path that also opens is accepted and stored in Data exactly as typed.
    const std::string current = "C:\\VS2022\\VC\\Tools\\MSVC\\14.38\\bin\\Hostx86\\x86\\cl.exe";
    system.files.insert(current);
    page.txtMSVCLoc.SetText(current.c_str());
    window->When_cmdNextClick();
    EXPECT_EQ(window->CurrentStep(), 2);
    EXPECT_EQ(window->Data().msvcCompiler, current);
}

TEST_F(Wizard, GnuCompilersOfEitherLayoutAreChecked) {
    Open();
    window->GoToStep(2);
    auto& page = Step<CWizardStep_3>(2);
    // Step three opens with no GNU compiler chosen and its boxes disabled.
    EXPECT_TRUE(page.rbNoCygnus.GetCheck());
    EXPECT_FALSE(Enabled(page.txtCygnusLoc));
    EXPECT_EQ(page.lblGCCLoc.Colour(), 8421504u);

    // The old layout: each file that does not open is a question; No stays.
    page.rbCygnus.SetCheck(TRUE);
    page.When_RBClick();
    EXPECT_TRUE(Enabled(page.txtWin32Loc));
    EXPECT_EQ(page.lblGCCLoc.Colour(), 0u);
    page.txtCygnusLoc.SetText("D:\\");
    page.txtGCCLoc.SetText("C:\\gcc\\");
    page.txtWin32Loc.SetText("C:\\w32");
    system.files.insert("C:\\gcc\\H-i586-cygwin32\\bin\\c++.exe");
    // Each missing file asks a question. No stops the check at the first one, so a single message
    // appears and the step stays.
    g_answers = {IDNO};
    window->When_cmdNextClick();
    EXPECT_EQ(window->CurrentStep(), 2);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0],
              "D:\\\\cygwin-b20\\H-i586-cygwin32\\bin\\make.exe\r\nI can't open this file\r\nIt seems that D:\\ is not "
              "CYGWIN root directory\r\nDo you want to set this directory anyway?");
    g_messages.clear();
    // Three Yes answers accept make and the Win32 header and library; c++.exe under the gcc root
    // opens, so it asks nothing.
    g_answers = {IDYES, IDYES, IDYES};
    window->When_cmdNextClick();
    EXPECT_EQ(window->CurrentStep(), 3);
    EXPECT_EQ(g_messages.size(), 3u);  // make, and the Win32 header and library; the compiler was there
    EXPECT_EQ(window->Data().cygwinRoot, "D:\\");
    EXPECT_EQ(window->Data().gccRoot, "C:\\gcc");

    // MinGW-w64: a folder chosen through the button named by its tag, then checked.
    window->When_cmdPrevClick();
    page.rbMinGW.SetCheck(TRUE);
    page.When_RBClick();
    system.chosen.push_back("C:\\msys64\\mingw32\\bin");
    // m_pSender tells the shared select handler which button ran it, and is reset afterwards so no
    // later call sees it.
    page.m_pSender = &page.cmdSelMinGW;
    page.When_cmdSelButtonClick();
    page.m_pSender = nullptr;
    g_messages.clear();
    // The chosen folder lacks g++.exe and windres.exe, so Next refuses. Once both exist it passes,
    // and gccRoot ends empty even though the old layout had set it.
    window->When_cmdNextClick();
    EXPECT_EQ(window->CurrentStep(), 2);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("holds no g++ and windres of MinGW-w64"), std::string::npos);
    system.files.insert("C:\\msys64\\mingw32\\bin\\g++.exe");
    system.files.insert("C:\\msys64\\mingw32\\bin\\windres.exe");
    window->When_cmdNextClick();
    EXPECT_EQ(window->CurrentStep(), 3);
    EXPECT_EQ(window->Data().mingwBin, "C:\\msys64\\mingw32\\bin");
    EXPECT_TRUE(window->Data().gccRoot.empty());
    EXPECT_FALSE(window->Data().mingwIsUnix);
}

TEST_F(Wizard, SmallThingsHelpFileAndPrimaryCompiler) {
    // The MSDN98 subkey's ProductDir, plus a match for .col files in it, give step four its
    // default help path.
    system.subkeys["Software\\Microsoft\\VisualStudio\\6.0\\Setup"] = {"Microsoft Visual C++", "MSDN98"};
    system.values["Software\\Microsoft\\VisualStudio\\6.0\\Setup\\MSDN98|ProductDir"] = "C:\\MSDN";
    system.matches["C:\\MSDN\\*.col"] = "msdnvs6a.col";
    Open();
    window->Data().msvcCompiler = "C:\\VS\\VC98\\Bin\\CL.EXE";
    window->Data().mingwBin = "C:\\mingw\\bin";
    auto& page = Step<CWizardStep_4>(3);
    // Straight to the page, past the checks of the pages before it.
    window->Step(1)->Attach(window.get(), &window->Data(), &system);
    page.EnterStep();
    // A hidden page hides its children too, so the radio button's visibility is checked only while
    // the page itself shows.
    EXPECT_TRUE(Visible(page.rbPrimaryGNU) || !IsWindowVisible(page.m_hWnd));
    // With both compilers set, MSVC is preselected.
    EXPECT_TRUE(page.rbPrimaryMSVC.GetCheck());
    QuilString help;
    page.txtWin32Hlp.GetText(help);
    EXPECT_STREQ(help.c_str(), "C:\\MSDN\\msdnvs6a.col");

    // Leaving forward requires the help file to open; it does not yet, so LeaveStep shows one
    // message and returns false.
    EXPECT_FALSE(page.LeaveStep(true));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "C:\\MSDN\\msdnvs6a.col\r\nThis is not a valid file (I can't open it)");
    system.files.insert("C:\\MSDN\\msdnvs6a.col");
    page.rbPrimaryGNU.SetCheck(TRUE);
    EXPECT_TRUE(page.LeaveStep(true));
    EXPECT_EQ(window->Data().primary, kitprep::PrimaryCompiler::Gnu);
    EXPECT_EQ(window->Data().helpPath, "C:\\MSDN\\msdnvs6a.col");

    // One compiler: no choice to make, and it is the primary one.
    window->Data().msvcCompiler.clear();
    // With MSVC cleared, only GNU remains, so the preference label hides and GNU is checked.
    page.EnterStep();
    EXPECT_FALSE(Visible(page.lblCompilerPreference));
    EXPECT_TRUE(page.rbPrimaryGNU.GetCheck());
}

TEST_F(Wizard, FinishWritesTheConfigurationOrSaysWhyItCannot) {
    // The cross compiler's name follows the pointer size. With it present under Wine, five Nexts
    // with no answers queued must pass on the steps' defaults alone.
    system.wine = true;
    system.files.insert("Z:\\usr\\bin\\" + std::string(sizeof(void*) == 8 ? "x86_64" : "i686") +
                        "-w64-mingw32-g++-posix");
    system.files.insert("Z:\\usr\\bin\\" + std::string(sizeof(void*) == 8 ? "x86_64" : "i686") +
                        "-w64-mingw32-windres");
    Open();
    for (int step = 1; step < 6; ++step) window->When_cmdNextClick();
    ASSERT_EQ(window->CurrentStep(), 5) << (g_messages.empty() ? "" : g_messages.back());
    EXPECT_TRUE(window->Data().mingwIsUnix);
    QuilString summary;
    Step<CWizardStep_6>(5).txtConfig.GetText(summary);
    EXPECT_EQ(std::string(summary.c_str()), kitprep::SummaryText(window->Settings()));
    // rfind at position 0 tests a prefix: the summary begins with the Unix tools' folder.
    EXPECT_EQ(std::string(summary.c_str()).rfind("--- EXECUTABLE FILES PATH ---\r\nZ:\\usr\\bin\r\n", 0), 0u);

    // The Bin folder is gone: nothing is written, the wizard stays with every answer.
    std::filesystem::remove_all(root / "Bin");
    // Writing into the missing Bin fails, so the wizard reports it, stays open and keeps Finished
    // false.
    window->When_cmdFinishClick();
    Pump();
    ASSERT_TRUE(IsWindow(window->m_hWnd));
    EXPECT_FALSE(window->Finished());
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("could not be written"), std::string::npos);

    // Recreating Bin lets the same click write the file and close the window.
    std::filesystem::create_directories(root / "Bin");
    window->When_cmdFinishClick();
    Pump();
    EXPECT_TRUE(window->Finished());
    EXPECT_FALSE(IsWindow(window->m_hWnd));
    const std::string ini = ReadFile(root / "Bin" / "RAravevi.INI");
    const std::string rootText = root.string();
    // Each expected line is looked for anywhere in the file; Compiler=GNU and Host=unix come from
    // the GNU primary under Wine.
    for (const std::string& line :
         {std::string("[General]"), "IncludePath=" + rootText + "\\Include;" + rootText + "\\QuilDAO\\Include;",
          "LibPath=" + rootText + "\\Lib;", std::string("Path=Z:\\usr\\bin;;C:\\Windows"),
          std::string("EXEPath=Z:\\usr\\bin;;C:\\Windows"), std::string("Compiler=GNU"), std::string("[Help Files]"),
          std::string("Category1=Quillon Library Reference"), "FileName1=" + rootText + "\\Help\\qcl.chm",
          std::string("Category2=Win32 Help"), std::string("[Compiler]"), std::string("Host=unix")})
        EXPECT_NE(ini.find(line), std::string::npos) << line << "\n" << ini;
}

TEST_F(Wizard, CancelAsksAndHelpOpensTheHelpFile) {
    Open();
    // No keeps the wizard open. Help then opens the help file under the root through hh.exe, and
    // Yes closes the wizard without finishing.
    g_answers = {IDNO};
    window->When_cmdCancelClick();
    Pump();
    EXPECT_TRUE(IsWindow(window->m_hWnd));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "Are you sure you want to exit this utility?");

    window->When_cmdHelpClick();
    ASSERT_EQ(system.opened.size(), 1u);
    EXPECT_EQ(system.opened[0], "hh.exe " + root.string() + "\\Help\\QuillonHelp.chm");

    g_answers = {IDYES};
    window->When_cmdCancelClick();
    Pump();
    EXPECT_FALSE(IsWindow(window->m_hWnd));
    EXPECT_FALSE(window->Finished());
}

// A compiler that prints what it is told and ends with the code given, run by run.
class ScriptedTools : public quil::builder::ProcessSeam {
public:
    // One scripted run: its lines go to onLine in order, then its code is returned.
    struct Outcome {
        std::vector<std::string> lines;
        int code;
    };
    explicit ScriptedTools(std::vector<Outcome> runs, std::vector<std::string>* commands)
        : runs_(std::move(runs)), commands_(commands) {}
    // Records every command, including those past the script, which return kNotStarted with no
    // output, as a program that could not start would.
    int Run(const std::string& commandLine, const quil::builder::LineSink& onLine, const std::atomic<bool>&) override {
        commands_->push_back(commandLine);
        if (next_ >= runs_.size()) return kNotStarted;
        const auto& run = runs_[next_++];
        for (const std::string& line : run.lines) onLine(line);
        return run.code;
    }

private:
    std::vector<Outcome> runs_;
    size_t next_ = 0;
    std::vector<std::string>* commands_;
};

// The second configuration ends with code 2, so the build stops before the third. The output holds
// each banner, the Finish marker after the first run and the error line after the second.
TEST_F(Wizard, TheLibraryBuildShowsItsOutputAndStopsAtTheFirstFailure) {
    std::filesystem::create_directories(root / "LibSrc");
    Open();
    ASSERT_TRUE(window->GoToStep(4));
    window->Data().msvcCompiler = "C:\\VS\\VC98\\Bin\\CL.EXE";
    window->Data().primary = kitprep::PrimaryCompiler::Msvc;
    const std::string lib = window->Settings().lib;
    auto& page = Step<CWizardStep_5>(4);
    std::vector<std::string> commands;
    // The factory must be given the root's LibSrc folder; its flag is ignored here.
    page.SetToolsFactory([&](bool, const std::string& folder) {
        EXPECT_EQ(folder, root.string() + "\\LibSrc");
        return std::make_unique<ScriptedTools>(
            std::vector<ScriptedTools::Outcome>{{{"QuilWindow.cpp"}, 0}, {{"QuilButton.cpp: error"}, 2}, {{}, 0}},
            &commands);
    });
    page.EnterStep();
    EXPECT_TRUE(Visible(page.cmdBuild) || !IsWindowVisible(page.m_hWnd));
    page.When_cmdBuildClick();
    EXPECT_EQ(commands.size(), 2u);  // the third configuration never ran
    EXPECT_EQ(page.LastResult(), 2);
    QuilString shown;
    page.txtOutput.GetText(shown);
    EXPECT_EQ(std::string(shown.c_str()),
              " --- Win32 Debug --- \r\nQuilWindow.cpp\r\n -----> Finish <-----\r\n --- Win32 Release --- \r\n"
              "QuilButton.cpp: error\r\nErrors while building\r\n")
        << shown.c_str();
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_NE(g_messages[0].find("System could not compile the library."), std::string::npos);
    EXPECT_TRUE(Enabled(page.cmdBuild));
    EXPECT_TRUE(Enabled(window->cmdPrev));
    // After the failed build, the environment's Lib still equals the computed Lib read before it
    // ran.
    EXPECT_EQ(system.environment["Lib"], lib);

    // A compiler that cannot be started says so.
    g_messages.clear();
    commands.clear();
    // An empty script makes the first Run return kNotStarted, so the page prints the PATH message
    // and still ends with result 2.
    page.SetToolsFactory([&](bool, const std::string&) {
        return std::make_unique<ScriptedTools>(std::vector<ScriptedTools::Outcome>{}, &commands);
    });
    page.When_cmdBuildClick();
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_NE(page.LastOutput().find("Can not start program - check your PATH variable\r\n"), std::string::npos);
    EXPECT_EQ(page.LastResult(), 2);
}

}  // namespace
