// The builder's commands (Build, Rebuild, Run, Stop, the menu editor), the output window's
// error lines, the help files, and the members a script drives a build with.
#include <fstream>
#include <iterator>
#include <system_error>

#include "Builder.h"
#include "ComSupport.h"
#include "CompilerOutput.h"
#include "FormContent.h"
#include "FormMenu.h"
#include "IniText.h"
#include "ToolHost.h"

namespace quil::builder::win {
namespace {


// The error_code overload never throws. Any error, including a path that does not exist, counts as
// not a file.
bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Names the mode in the build banner. runAfter wins over mode, so a rebuild with a run after it
// still reads "build and run".
std::wstring ModeName(BuildMode mode, bool runAfter) {
    if (runAfter) return L"build and run";
    return mode == BuildMode::Rebuild ? L"rebuild" : L"build";
}

}  // namespace

// Build, Rebuild and Run are enabled only with a project open, no build under way and no program
// running. Stop is enabled while either one is active. The menu editor needs only an open project,
// and any other command is disabled.
bool Builder::CommandEnabled(const std::wstring& command) const {
    const bool building = session_->Building();
    // While the program runs its file cannot be replaced: a build would fail at the link.
    if (command == kBuildCommand || command == kRebuildCommand)
        return ProjectOpen() && !building && !session_->ProgramRunning();
    if (command == kRunCommand) return ProjectOpen() && !building && !session_->ProgramRunning();
    if (command == kStopCommand) return building || session_->ProgramRunning();
    if (command == kMenuEditorCommand) return ProjectOpen();
    return false;
}

void Builder::RunCommand(const std::wstring& command) {
    // Menu commands and toolbar buttons share each action. Both build kinds are refused while the
    // program runs, with a message saying why.
    const bool building = command == kBuildCommand || command == kBuildButton || command == kRebuildCommand ||
                          command == kRebuildButton;
    if (building && session_->ProgramRunning()) {
        Print(L"The program is running: stop it before building again (its file cannot be replaced while it runs).");
        return;
    }
    if (command == kBuildCommand || command == kBuildButton) {
        StartBuild(OpenProject(), BuildMode::Build, false);
    } else if (command == kRebuildCommand || command == kRebuildButton) {
        StartBuild(OpenProject(), BuildMode::Rebuild, false);
    } else if (command == kRunCommand || command == kRunButton) {
        // Run builds first. BuildEnded starts the program only after a successful build; Run does
        // nothing while the program is already running.
        if (!session_->ProgramRunning()) StartBuild(OpenProject(), BuildMode::Build, true);
    } else if (command == kStopCommand || command == kStopButton) {
        // A build under way is stopped first. The program is stopped only when no build is
        // running.
        if (session_->Building()) session_->StopBuild();
        else session_->StopProgram();
    } else if (command == kMenuEditorCommand) {
        const std::optional<ProjectSnapshot> project = OpenProject();
        if (!project) return;
        // The form: the one whose document is on top, else the project's only form, else
        // the one the user names.
        std::filesystem::path form;
        if (documents_) {
            QuilComPtr<IDispatch> top;
            QuilVariant path;
            // The top document counts only if its FullPath ends in ".form", compared without
            // regard to case.
            if (SUCCEEDED(documents_->GetTopFile(top.Put())) && top && LateGet(top.Get(), L"FullPath", path) &&
                _wcsicmp(std::filesystem::path(path.AsText()).extension().c_str(), L".form") == 0)
                form = path.AsText();
        }
        std::vector<std::filesystem::path> forms;
        // fullPaths runs parallel to files, so entry i gives the full path of file i. Entries
        // whose kind is 3 are gathered as the candidate forms.
        for (std::size_t i = 0; i < project->files.size(); ++i)
            if (project->files[i].kind == 3) forms.push_back(project->fullPaths[i]);
        if (form.empty() && forms.size() == 1) form = forms.front();
        if (form.empty() && !forms.empty()) {
            // Several forms and no form on top: the user is asked, with the first form's stem as
            // the default. The validator returns a message for names that match no form and an
            // empty text to accept one.
            const NameRequest request{L"FormName", L"Edit form menu", L"&Form whose menu to edit:",
                                      forms.front().stem().wstring(), [&](const std::wstring& name) {
                                          return FormNamed(*project, name).empty() ? L"The project has no form " + name + L"."
                                                                                   : std::wstring();
                                      }};
            if (const std::optional<std::wstring> name = ui_->AskName(Owner(), request)) form = FormNamed(*project, *name);
        }
        if (form.empty()) return;
        std::string text;
        {
            // The stream is not checked. A file that cannot be opened leaves text empty before it
            // is parsed.
            std::ifstream in(form, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::string menuName(corvane::ParseFormContent(text).form.Value("Menu"));
        const std::string menuFile = MenuFileName(menuName);
        if (menuFile.empty()) {
            ui_->Message(Owner(), L"The form " + form.stem().wstring() +
                                      L" has no menu: give its Menu property a name (mnuMain, for example) first.",
                         MB_OK | MB_ICONINFORMATION);
            return;
        }
        // The menu file sits beside the form. Only after an edit is saved is the form's class
        // regenerated, so its code follows the changed menu.
        if (EditMenuFile(form.parent_path() / Wide(menuFile), Wide(menuName))) RegenerateMenuCommands(form);
    }
}

// Returns whether a build was started. With no project it prints why; while a build is under way
// it returns false silently.
bool Builder::StartBuild(const std::optional<ProjectSnapshot>& project, BuildMode mode, bool runAfter) {
    if (!project) {
        Print(L"No project is open.");
        return false;
    }
    if (session_->Building()) return false;
    if (documents_) {
        // The build reads files from disk, so every open editor is saved first; the output window
        // is then cleared and shown.
        documents_->SaveAllFiles();  // the build reads the files, not the editors
        documents_->ClearOutputWindow();
        documents_->ShowOutputWindow();
    }
    // The compiler settings are reloaded for every build, so changes take effect without a
    // restart. config_ also serves OpenOutputLine before any build has ended.
    config_ = LoadCompilerConfig(module_);
    Print(L"------ " + project->name + L": " + ModeName(mode, runAfter) + L" (compiler settings: " + Wide(config_.origin) +
          L") ------");
    Status(L"Building " + project->name + L"....", 16);
    BuildRequest request;
    request.folder = project->folder;
    request.project = BuildProject{Utf8(project->name), project->files};
    request.config = config_;
    request.mode = mode;
    request.runAfter = runAfter;
    // If the session refuses to start, the status bar is reset to Ready at once, because
    // BuildEnded will not be called for it.
    if (!session_->Start(std::move(request))) {
        Status(L"Ready", 0);
        return false;
    }
    return true;
}

void Builder::BuildLine(const std::wstring& line) { Print(line); }

// Keeps the outcome for RunProgram and OpenOutputLine, and writes the summary that get_LastBuild
// returns. The six fields are joined with "|": success as 1 or 0, errors, warnings, processes
// started, program path and milliseconds. For example, a successful build with 0 errors, 2
// warnings and 3 processes in 1500 ms gives "1|0|2|3|<program>|1500".
void Builder::BuildEnded(const BuildOutcome& outcome) {
    lastOutcome_ = outcome;
    const BuildReport& report = outcome.report;
    lastBuild_ = std::wstring(report.succeeded ? L"1" : L"0") + L"|" + std::to_wstring(report.errors) + L"|" +
                 std::to_wstring(report.warnings) + L"|" + std::to_wstring(report.processesStarted) + L"|" +
                 outcome.program.wstring() + L"|" + std::to_wstring(outcome.milliseconds);
    Status(L"Ready", 0);
    if (outcome.runAfter && report.succeeded) RunProgram();
}

void Builder::RunProgram() {
    // There is nothing to run before a build has ended, because the program and its folder come
    // from the last outcome.
    if (!lastOutcome_) return;
    std::wstring error;
    if (!session_->RunProgram(lastOutcome_->program, lastOutcome_->folder, error)) {
        Print(error);
        return;
    }
    Print(L"Running " + lastOutcome_->program.filename().wstring() + L".");
}

void Builder::ProgramEnded(DWORD exitCode) {
    const std::wstring program = lastOutcome_ ? lastOutcome_->program.filename().wstring() : L"The program";
    // The DWORD code is cast to long, so codes of 0x80000000 and above print as negative numbers;
    // for example, 0xFFFFFFFF prints as -1.
    Print(program + L" ended with code " + std::to_wstring(static_cast<long>(exitCode)) + L".");
}

void Builder::OpenOutputLine(const std::wstring& line) {
    // Opens the file and line named by an output line. Lines with no recognisable location, or
    // with no documents object, are ignored.
    const std::optional<SourceLocation> location = RecogniseLocation(Utf8(line));
    if (!location || !documents_) return;
    // The tool's path is converted with the host of the last build if there was one, else with the
    // configured host.
    const ToolHost host = lastOutcome_ ? lastOutcome_->host : config_.host;
    std::filesystem::path path = WindowsPathOfTool(location->file, host);
    if (path.is_relative()) {
        std::filesystem::path folder;
        if (lastOutcome_) folder = lastOutcome_->folder;
        else if (const std::optional<ProjectSnapshot> project = OpenProject()) folder = project->folder;
        // A relative path is resolved against the last build's folder, else the open project's
        // folder, and then normalised.
        path = (folder / path).lexically_normal();
    }
    if (!IsFile(path)) {
        Print(L"The file " + path.wstring() + L" named in that line does not exist.");
        return;
    }
    documents_->PresentToUser(QuilBstr(path.wstring()).Get(), location->line);
}

QuilVariant Builder::OtherFileChosen(const std::wstring& path) {
    const std::filesystem::path file(path);
    // Only ".menu" files, compared without regard to case, are taken up: they open the menu editor
    // and "1" is returned. Any other file gets an empty text.
    if (_wcsicmp(file.extension().c_str(), L".menu") != 0) return QuilVariant::Text(L"");
    EditMenuFile(file, file.stem().wstring());
    return QuilVariant::Text(L"1");
}

namespace {

// The help files the configuration file lists; none without one.
std::vector<HelpFileEntry> ConfiguredHelpFiles(HMODULE module) {
    // The configuration is read again on every call, so changes to it show without a restart.
    // Without a configuration file there are no help files.
    const std::filesystem::path file = FindConfigurationFile(module);
    if (file.empty()) return {};
    std::ifstream in(file, std::ios::binary);
    return ReadHelpFiles(IniText(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())));
}

}  // namespace

// A help file listed in the configuration wins. Otherwise only runtime names fall back to the
// shipped reference in the Help folder one level above the module's folder; for example, a module
// in X\bin uses X\Help. An empty text means no help.
std::wstring Builder::HelpFileFor(const std::wstring& word) const {
    const std::string listed = HelpFileForWord(ConfiguredHelpFiles(module_), Utf8(word));
    if (!listed.empty()) return Wide(listed);
    if (!IsRuntimeName(Utf8(word))) return L"";
    // Not configured yet: the reference shipped in the Help folder beside the programs'.
    const std::filesystem::path shipped =
        ModulePath(module_).parent_path().parent_path() / L"Help" / std::filesystem::path(kRuntimeReferenceFile);
    return IsFile(shipped) ? shipped.wstring() : L"";
}

QuilVariant Builder::HelpFiles() const {
    QuilVariant result;
    const std::vector<HelpFileEntry> entries = ConfiguredHelpFiles(module_);
    if (entries.empty()) return result;
    // The array has one row per entry and two columns, both counted from 1: column 1 holds the
    // caption and column 2 the path. Three entries give rows 1 to 3 by columns 1 to 2.
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(entries.size()), 1}, {2, 1}};
    SAFEARRAY* rows = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (!rows) return result;
    for (LONG row = 1; row <= static_cast<LONG>(entries.size()); ++row) {
        const HelpFileEntry& entry = entries[static_cast<std::size_t>(row - 1)];
        for (LONG column = 1; column <= 2; ++column) {
            LONG indices[2] = {row, column};
            QuilVariant cell = QuilVariant::Text(Wide(column == 1 ? entry.caption : entry.path));
            // SafeArrayPutElement stores a copy of the variant, so cell may be released at the end
            // of each pass.
            SafeArrayPutElement(rows, indices, cell.Get());
        }
    }
    // The array is attached to the result only once it is filled. If creation fails, an empty
    // variant is returned instead.
    result.Get()->vt = VT_ARRAY | VT_VARIANT;
    result.Get()->parray = rows;
    return result;
}

// An empty project file builds the open project. Any other file is read as a snapshot with the
// freshly loaded compiler host. mode 1 rebuilds, mode 2 builds and runs, and any other value
// builds. started tells whether the build began, and exceptions become E_FAIL.
HRESULT STDMETHODCALLTYPE Builder::Build(BSTR projectFile, LONG mode, VARIANT_BOOL* started) {
    if (!started) return E_POINTER;
    *started = VARIANT_FALSE;
    try {
        std::optional<ProjectSnapshot> project;
        const std::wstring file = BstrText(projectFile);
        if (file.empty()) {
            project = OpenProject();
        } else {
            std::wstring error;
            config_ = LoadCompilerConfig(module_);
            project = ReadProjectSnapshot(file, config_.host, error);
            if (!project) Print(error);
        }
        *started = StartBuild(project, mode == 1 ? BuildMode::Rebuild : BuildMode::Build, mode == 2) ? VARIANT_TRUE
                                                                                                      : VARIANT_FALSE;
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT STDMETHODCALLTYPE Builder::WaitForBuild(LONG milliseconds, VARIANT_BOOL* ended) {
    if (!ended) return E_POINTER;
    *ended = session_->Wait(static_cast<DWORD>(std::max<LONG>(milliseconds, 0))) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Builder::get_LastBuild(BSTR* summary) {
    if (!summary) return E_POINTER;
    *summary = SysAllocStringLen(lastBuild_.data(), static_cast<UINT>(lastBuild_.size()));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Builder::Stop() {
    // A build under way takes priority over the program, as with the Stop command.
    if (session_->Building()) session_->StopBuild();
    else session_->StopProgram();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Builder::get_ProgramProcessId(LONG* id) {
    if (!id) return E_POINTER;
    *id = static_cast<LONG>(session_->ProgramId());
    return S_OK;
}

}  // namespace quil::builder::win
