// The library build for real: the runtime's sources of the installed tree compiled from
// within Kitprep by the cross compiler under Wine, its output streaming into the step's
// box, and the library then linking a program.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "Kitprep_Window.h"
#include "ToolProcesses.h"
#include "quil/QuilApp.h"
#include "quil/QuilPrompt.h"

namespace {

std::filesystem::path WindowsPath(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/') c = '\\';
    return std::filesystem::path("Z:" + unixPath);
}

// Sends each question to the real machine, except three. Any value under the browser key reads
// 11.0, the root is the test's folder, and dialogs always cancel.
class MachineWithRoot : public kitprep::WizardSystem {
public:
    explicit MachineWithRoot(std::string root) : machine_(kitprep::MakeMachineSystem()), root_(std::move(root)) {}
    bool MachineValue(const std::string& key, const std::string& value, std::string& text) override {
        // 11.0 is level 2, so step one never blocks on the host's registry.
        if (key == "Software\\Microsoft\\Internet Explorer") {
            text = "11.0";
            return true;
        }
        return machine_->MachineValue(key, value, text);
    }
    std::vector<std::string> MachineSubkeys(const std::string& key) override { return machine_->MachineSubkeys(key); }
    bool Opens(const std::string& path) override { return machine_->Opens(path); }
    std::string FirstMatch(const std::string& pattern) override { return machine_->FirstMatch(pattern); }
    std::string Environment(const std::string& name) override { return machine_->Environment(name); }
    void SetEnvironment(const std::string& name, const std::string& value) override {
        machine_->SetEnvironment(name, value);
    }
    std::string InstallationRoot() override { return root_; }
    bool ChooseFile(HWND, const std::string&, const std::string&, std::string&) override { return false; }
    bool ChooseFolder(HWND, const std::string&, std::string&) override { return false; }
    void Open(const std::string&, const std::string&) override {}
    void Beep() override {}
    bool UnderWine() override { return machine_->UnderWine(); }

private:
    std::unique_ptr<kitprep::WizardSystem> machine_;
    std::string root_;
};

// Any message box during the real build fails the test with its text; the wizard then goes on as
// if OK was pressed.
int NoMessageBox(HWND, const char* text, const char*, UINT) {
    ADD_FAILURE() << text;
    return IDOK;
}

TEST(LibraryBuild, TheRuntimeIsBuiltFromItsSourcesAndLinksAProgram) {
    QuilApp app;
    QuilSetMessageBoxHook(&NoMessageBox);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // A fixed folder name, emptied first so files from an earlier run cannot make the checks pass.
    const std::filesystem::path root = std::filesystem::path(temp) / "kitprep-library";
    std::filesystem::remove_all(root);
    // QUIL_LAYOUT is a Unix path to the installed tree. Its LibSrc and Include are copied under
    // the root so the build reads and writes only there.
    const std::filesystem::path layout = WindowsPath(QUIL_LAYOUT);
    ASSERT_TRUE(std::filesystem::exists(layout / "LibSrc" / "GNUMakefile")) << layout;
    std::filesystem::create_directories(root / "Bin");
    std::filesystem::copy(layout / "LibSrc", root / "LibSrc", std::filesystem::copy_options::recursive);
    std::filesystem::copy(layout / "Include", root / "Include", std::filesystem::copy_options::recursive);

    MachineWithRoot system(root.string());
    ASSERT_TRUE(system.UnderWine()) << "the cross compiler is a Unix program: this test runs under Wine";
    Kitprep_Window window(system);
    ASSERT_TRUE(window.Create());
    ShowWindow(window.m_hWnd, SW_SHOW);
    // Sets the Unix tools for the pointer size directly, so step five builds with them without
    // running the pages before it.
    window.Data().mingwBin = "Z:\\usr\\bin";
    window.Data().mingwIsUnix = true;
    window.Data().mingwToolPrefix = sizeof(void*) == 8 ? "x86_64-w64-mingw32-" : "i686-w64-mingw32-";
    window.Data().primary = kitprep::PrimaryCompiler::Gnu;
    window.Step(4)->EnterStep();
    auto& page = *static_cast<CWizardStep_5*>(window.Step(4));
    // LastOutput and LastResult are read straight after this call, so the build has ended by the
    // time it returns.
    page.When_cmdBuildGCCClick();

    const std::string output = page.LastOutput();
    EXPECT_EQ(page.LastResult(), 0) << output;
    EXPECT_NE(output.find(" --- Win32 Debug --- \r\n"), std::string::npos);
    EXPECT_NE(output.find("QuilWindow.cpp"), std::string::npos) << output;  // the compiler's own lines
    // Counts the Finish markers: one for each configuration that completed, and GNU has two.
    size_t finished = 0;
    for (size_t at = output.find(" -----> Finish <-----"); at != std::string::npos;
         at = output.find(" -----> Finish <-----", at + 1))
        ++finished;
    EXPECT_EQ(finished, 2u) << output;
    QuilString shown;
    page.txtOutput.GetText(shown);
    EXPECT_NE(std::string(shown.c_str()).find("libquilrt.a"), std::string::npos);
    // The release libraries go in Lib, the debug ones in Lib\Debug.
    for (const char* library : {"libquilrt.a", "libquilformtext.a", "Debug/libquilrt.a", "Debug/libquilformtext.a"})
        EXPECT_TRUE(std::filesystem::exists(root / "Lib" / library)) << library;

    // The library is whole: a program of the runtime links against it alone.
    std::ofstream(root / "hello.cpp") << "#include \"quil/QuilApp.h\"\n"
                                         "#include \"quil/QuilWindow.h\"\n"
                                         "int WINAPI WinMain(HINSTANCE i, HINSTANCE p, LPSTR c, int s) {\n"
                                         "    QuilApp app;\n"
                                         "    QuilWindow window;\n"
                                         "    return window.GetMemberCount() + (app.GetComManager() ? 1 : 0);\n"
                                         "}\n";
    const std::string tool = "/usr/bin/" + window.Data().mingwToolPrefix;
    quil::builder::win::ShellProcesses shell(root, root / "link");
    std::string linkOutput;
    // Naming only the two built libraries plus system ones shows they hold everything the program
    // uses.
    const int linked = shell.Run(tool + "g++-posix -std=c++20 -static -mwindows hello.cpp -IInclude -LLib -lquilrt "
                                        "-lquilformtext -lole32 -loleaut32 -luuid -lgdi32 -luser32 -o hello.exe",
                                 [&](std::string_view line) { linkOutput += std::string(line) + "\n"; }, {});
    EXPECT_EQ(linked, 0) << linkOutput;
    EXPECT_TRUE(std::filesystem::exists(root / "hello.exe")) << linkOutput;

    // Destroys the window before the hook is cleared and the root removed; the error_code keeps a
    // failed removal from throwing.
    window.DestroyWindow();
    QuilSetMessageBoxHook(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
