// Step 5: the runtime class library compiled from root\LibSrc with the compiler chosen,
// its output shown as it comes.
#include <filesystem>

#include "Kitprep_Window.h"
#include "LibraryBuildRunner.h"
#include "ToolProcesses.h"
#include "WizardSteps.h"

// Binds event -600 of cmdBuild and cmdBuildGCC to their handlers, which differ only in the flag
// they pass to Build.
const QuilEventEntry CWizardStep_5::kEvents[] = {
    BEGIN_CONTROL_EVENTS("cmdBuild")
    ON_AX_EVENT(CWizardStep_5, When_cmdBuildClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdBuildGCC")
    ON_AX_EVENT(CWizardStep_5, When_cmdBuildGCCClick, -600, 0)
    END_CONTROL_EVENTS()
};

// Registers each control under its form name and installs the event table before the base class
// creates the window.
BOOL CWizardStep_5::PreCreateWindow(CREATESTRUCTA& params) {
    AddControl(&lblIntro, "Label", "lblIntro");
    AddControl(&cmdBuild, "Button", "cmdBuild");
    AddControl(&cmdBuildGCC, "Button", "cmdBuildGCC");
    AddControl(&lblNoCompile, "Label", "lblNoCompile");
    AddControl(&txtOutput, "TextBox", "txtOutput");
    SetEventTable(kEvents);
    return CWizardStep::PreCreateWindow(params);
}

void CWizardStep_5::EnterStep() {
    // Bit 1 shows the MSVC button and bit 2 the GNU one: 3 shows both, while 0 shows only
    // lblNoCompile and hides the output box.
    const int available = kitprep::CompilerAvailability(*data_);
    cmdBuild.Show((available & 1) != 0);
    cmdBuildGCC.Show((available & 2) != 0);
    lblNoCompile.Show(available == 0);
    txtOutput.Show(available != 0);
    txtOutput.SetText("");
}

void CWizardStep_5::AppendOutput(const std::string& piece) {
    for (const std::string& line : kitprep::OutputLines(piece)) {
        // Each line goes at the end by putting an empty selection after the last character and
        // replacing it, so the text already in the box stays.
        SendMessageA(txtOutput.m_hWnd, EM_SETSEL, 32767, 32767);
        const int end = GetWindowTextLengthA(txtOutput.m_hWnd);
        SendMessageA(txtOutput.m_hWnd, EM_SETSEL, end, end);  // the box may hold more than 32767
        // The multi-line edit box breaks lines only on CR LF.
        SendMessageA(txtOutput.m_hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((line + "\r\n").c_str()));
    }
}

LRESULT CWizardStep_5::DefQuilWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == kitprep::kOutputMessage) {
        // The lParam is a char array handed over with the message; unique_ptr<char[]> deletes it
        // with delete[] on return, and a null one appends nothing.
        std::unique_ptr<char[]> text(reinterpret_cast<char*>(l));
        if (text) AppendOutput(text.get());
        return 0;
    }
    return CWizardStep::DefQuilWindowProc(window, message, w, l);
}

void CWizardStep_5::When_cmdBuildClick() { Build(false); }
void CWizardStep_5::When_cmdBuildGCCClick() { Build(true); }

// Both buttons stay disabled and the wizard stays marked as building for the whole build; every
// way out goes through FinishBuild, which undoes both.
void CWizardStep_5::Build(bool gnu) {
    Enable(cmdBuild, false);
    Enable(cmdBuildGCC, false);
    wizard_->SetBuilding(true);
    txtOutput.SetText("");

    const std::string root = wizard_->Root();
    const std::string sources = root + "\\LibSrc";
    const kitprep::ComputedSettings settings = wizard_->Settings();
    std::string extra;
    std::unique_ptr<quil::builder::ProcessSeam> tools;
    if (gnu) {
        // Each GNU variable gets the new folders in front of its current value: Path becomes the
        // GNU bin folder, ';' and the old Path. Another build prepends them again.
        system_->SetEnvironment("Path", kitprep::GnuBin(*data_) + ";" + system_->Environment("Path"));
        for (const char* name : {"C_INCLUDE_PATH", "CPLUS_INCLUDE_PATH", "OBJC_INCLUDE_PATH"})
            system_->SetEnvironment(name, root + "\\Include;" + kitprep::GnuInclude(*data_) + ";" + system_->Environment(name));
        system_->SetEnvironment("LIBRARY_PATH", kitprep::GnuLib(*data_) + ";" + system_->Environment("LIBRARY_PATH"));
        system_->SetEnvironment("MAKE_MODE", "UNIX");
        CreateDirectoryA((root + "\\Lib").c_str(), nullptr);
        // A Unix-style MinGW adds make arguments to every command and runs through ShellProcesses,
        // working in a KitprepBuild folder under the temp path.
        if (data_->mingwIsUnix) {
            // The cross compiler is a Unix program: it runs through the shell, named in full.
            const std::string tool = kitprep::UnixPathOfWindows(data_->mingwBin) + "/" + data_->mingwToolPrefix;
            extra = " -j2 CXX=" + tool + "g++-posix AR=" + tool + "ar";
            char temp[MAX_PATH] = {};
            GetTempPathA(MAX_PATH, temp);
            tools = std::make_unique<quil::builder::win::ShellProcesses>(std::filesystem::path(sources),
                                                                       std::filesystem::path(temp) / "KitprepBuild");
        }
    } else {
        // The MSVC build replaces Path, Include and Lib outright instead of prepending.
        system_->SetEnvironment("Path", settings.path);
        system_->SetEnvironment("Include", settings.include);
        system_->SetEnvironment("Lib", settings.lib);
    }
    // A set factory overrides the choice above, ShellProcesses included; when it gives null, the
    // pipe runner on sources is used.
    if (toolsFactory_) tools = toolsFactory_(gnu, sources);
    if (!tools) tools = std::make_unique<quil::builder::win::PipeProcesses>(std::filesystem::path(sources));

    kitprep::LibraryBuildRunner runner(m_hWnd, std::move(tools));
    const DWORD folder = GetFileAttributesA(sources.c_str());
    // Without the sources folder no run starts. The reason is flushed to the box before the
    // message box, and the build still ends through FinishBuild.
    if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) {
        runner.Post("The sources of the library are not in " + sources + ": install Quillon again with them.\r\n");
        FlushOutput();
        Ask("System could not compile the library. Please read Quillon documentation, setion 'Tips and Tricks' to see "
            "what could cause this problem",
            MB_OK | MB_ICONERROR);
        FinishBuild(runner);
        return;
    }
    // Runs go in list order; a run that cannot start, or that ends with a non-zero result, stops
    // the rest.
    for (const kitprep::BuildRun& run : gnu ? kitprep::GnuBuildRuns() : kitprep::MsvcBuildRuns()) {
        runner.Post(run.banner);
        if (runner.Start(run.command + extra) != 0) {
            runner.Post("Can not spawn external program\r\n");
            break;
        }
        runner.Wait();
        if (runner.Result() != 0) {
            FlushOutput();  // what is still queued reaches the box before the message covers it
            Ask("System could not compile the library. Please read Quillon documentation, setion 'Tips and Tricks' to "
                "see what could cause this problem",
                MB_OK | MB_ICONERROR);
            break;
        }
    }
    FinishBuild(runner);
}

// Dispatches only this window's queued kOutputMessage messages, which DefQuilWindowProc appends;
// other messages stay queued.
void CWizardStep_5::FlushOutput() {
    MSG message;
    while (PeekMessageA(&message, m_hWnd, kitprep::kOutputMessage, kitprep::kOutputMessage, PM_REMOVE))
        DispatchMessageA(&message);
}

// Flushes first, so all output is shown before the buttons return; the runner's output and result
// are kept for LastOutput and LastResult.
void CWizardStep_5::FinishBuild(const kitprep::LibraryBuildRunner& runner) {
    FlushOutput();
    lastOutput_ = runner.Output();
    lastResult_ = runner.Result();
    Enable(cmdBuild, true);
    Enable(cmdBuildGCC, true);
    wizard_->SetBuilding(false);
}
