// Prints how long the builder takes to build a new window project from nothing, to build it
// again with nothing changed (no tool may start), and to build it after one form changed
// (resources and link only). Beside each figure, its peer: the same tools' commands run
// back to back by one shell script, without the builder's planning and following.
//
//   scripts/wine-run win64 build/win64/builder/bench/bench_builder.exe
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BuildPlan.h"
#include "BuildRunner.h"
#include "DiskBuildFiles.h"
#include "ProjectFile.h"
#include "ProjectTemplates.h"
#include "ToolHost.h"
#include "ToolProcesses.h"

using namespace quil::builder;
using namespace quil::builder::win;
namespace classtree = quil::classtree;

namespace {

// Converts a counter difference to seconds by dividing by the counter's frequency, which is
// queried on each call: 3,000,000 ticks at 10,000,000 per second give 0.3 s.
double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// Unix-hosted tools run through ShellProcesses, which is given the project folder and its obj
// folder; any other host uses PipeProcesses.
std::unique_ptr<ProcessSeam> Tools(const std::filesystem::path& folder, const CompilerConfig& config) {
    if (config.host == ToolHost::Unix) return std::make_unique<ShellProcesses>(folder, folder / L"obj");
    return std::make_unique<PipeProcesses>(folder);
}

// One timed build: its wall time, the runner's report, and the plan it ran, which is kept so that
// the script run can repeat the same commands.
struct Measured {
    double seconds = 0;
    BuildReport report;
    BuildPlan plan;
};

// The clock starts only after the file seam and the tool runner exist, so it times planning and
// running alone. The stop flag is never set, and output lines are dropped.
Measured Build(const std::filesystem::path& folder, const BuildProject& project, const CompilerConfig& config) {
    const ToolHost host = config.host;
    DiskBuildFiles files(folder, [host](std::string_view path) { return WindowsPathOfTool(path, host); });
    std::unique_ptr<ProcessSeam> tools = Tools(folder, config);
    std::atomic<bool> stop{false};
    Measured measured;
    const LARGE_INTEGER start = Now();
    measured.plan = PlanBuild(project, config, files, BuildMode::Build);
    measured.report = RunBuild(measured.plan, *tools, files, [](std::string_view) {}, stop);
    measured.seconds = Seconds(start, Now());
    return measured;
}

// The plan's commands run by one script: what the tools alone cost.
double ToolsAlone(const std::filesystem::path& folder, const BuildPlan& plan, const CompilerConfig& config) {
    std::string script;
    // On Unix each command ends with " || exit 1" and a newline, so the script stops at the first
    // failure. On Windows the commands are chained with " && ", and "echo." closes the trailing "
    // && ": commands a and b give "a && b && echo.".
    for (const BuildStep& step : plan.steps) script += step.command + (config.host == ToolHost::Unix ? " || exit 1\n" : " && ");
    if (config.host != ToolHost::Unix) script += "echo.";
    std::unique_ptr<ProcessSeam> tools = Tools(folder, config);
    std::atomic<bool> stop{false};
    const LARGE_INTEGER start = Now();
    // The result of the run is not checked; only its time is used.
    tools->Run(config.host == ToolHost::Unix ? script : "cmd /c " + script, [](std::string_view) {}, stop);
    return Seconds(start, Now());
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

int main() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The bench folder under the temporary folder is removed first so that each run starts from
    // nothing; a failed removal is ignored through the error code.
    const std::filesystem::path folder = std::filesystem::path(temp) / L"QuilBuilderBench";
    std::error_code error;
    std::filesystem::remove_all(folder, error);

    const CompilerConfig config = LoadCompilerConfig(GetModuleHandleW(nullptr));
    BuildProject project{"Bench", {}};
    classtree::ProjectDocument document;
    document.name = "Bench";
    document.builderId = 0;
    for (const NewFile& file : NewProjectFiles(ProjectKind::WindowApplication, "Bench")) {
        Write(folder / file.path, file.bytes);
        // Only files with a positive project kind join the project and its .qcp document; the
        // other files are just written to disk.
        if (file.projectKind > 0) {
            project.files.push_back({file.path, file.projectKind});
            document.files.push_back({file.path, static_cast<classtree::FileKind>(file.projectKind), true, {}, false, {}});
        }
    }
    Write(folder / "Bench.qcp", classtree::WriteProjectFile(document));
    // Prints the compile command's first word, the compiler; a command with no space is printed
    // whole.
    std::printf("Building a new window project (%zu files) with %s\n", project.files.size(),
                config.compile.substr(0, config.compile.find(' ')).c_str());

    const Measured fresh = Build(folder, project, config);
    if (!fresh.report.succeeded) {
        std::printf("the build failed: %d errors\n", fresh.report.errors);
        return 1;
    }
    // The tools alone, from nothing too.
    BuildPlan all = fresh.plan;
    // The builder's outputs are removed and a Rebuild plan is made, so every step is in it. The
    // plan's folders and generated files are then made here, because the script runs only the
    // commands and not the planner's writes.
    std::filesystem::remove_all(folder / L"obj", error);
    std::filesystem::remove(folder / L"Bench.exe", error);
    {
        const ToolHost host = config.host;
        DiskBuildFiles files(folder, [host](std::string_view path) { return WindowsPathOfTool(path, host); });
        all = PlanBuild(project, config, files, BuildMode::Rebuild);
        for (const std::string& made : all.folders) files.MakeFolder(made);
        for (const GeneratedInput& input : all.writes) files.Write(input.path, input.bytes);
    }
    const double freshTools = ToolsAlone(folder, all, config);
    std::printf("from nothing:           %7.2f s, %d tools started   (the same %zu commands in one script: %.2f s)\n",
                fresh.seconds, fresh.report.processesStarted, all.steps.size(), freshTools);

    Build(folder, project, config);  // back to the builder's own state
    const Measured unchanged = Build(folder, project, config);
    // A plan whose one step runs the command "true", which times the cost of starting a single
    // tool through the same runner.
    const double oneTool = ToolsAlone(folder, BuildPlan{"", {}, {}, {BuildStep{StepKind::Link, "", "true", ""}}, {}}, config);
    std::printf("nothing changed:        %7.3f s, %d tools started   (starting one tool that does nothing: %.3f s)\n",
                unchanged.seconds, unchanged.report.processesStarted, oneTool);

    std::string form;
    {
        std::ifstream in(folder / L"frmMain.form", std::ios::binary);
        form.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Waits 1.1 seconds so that the rewritten form's time lies after the outputs of the previous
    // build; the planner counts an input as changed only when its time is strictly later.
    Sleep(1100);
    // Replaces the 15 characters of "Caption= Bench\r" in place. The later edit searches this
    // already changed text and replaces the 16 characters of "Caption= Bench!\r".
    Write(folder / L"frmMain.form", form.replace(form.find("Caption= Bench\r"), 15, "Caption= Bench!\r"));
    const Measured touched = Build(folder, project, config);
    Sleep(1100);
    // A second change is needed because the timed build made everything current again; the plan
    // made next holds only the steps this edit puts out of date, for the script to run.
    Write(folder / L"frmMain.form", form.replace(form.find("Caption= Bench!\r"), 16, "Caption= Bench?\r"));
    const ToolHost host = config.host;
    DiskBuildFiles files(folder, [host](std::string_view path) { return WindowsPathOfTool(path, host); });
    const BuildPlan again = PlanBuild(project, config, files, BuildMode::Build);
    const double touchedTools = ToolsAlone(folder, again, config);
    std::printf("one form changed:       %7.2f s, %d tools started   (the same %zu commands in one script: %.2f s)\n",
                touched.seconds, touched.report.processesStarted, again.steps.size(), touchedTools);
    std::filesystem::remove_all(folder, error);
    // Exits with 2 when the unchanged build started any tool and with 0 otherwise; the earlier
    // exit with 1 means the fresh build failed.
    return unchanged.report.processesStarted == 0 ? 0 : 2;
}
