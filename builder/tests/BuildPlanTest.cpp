// The build plan: what runs for a new project, after each kind of change and for a rebuild;
// and the runner that carries it out, counts errors and stops where it must.
#include <gtest/gtest.h>

#include "BuildConfig.h"
#include "BuildPlan.h"
#include "BuildRunner.h"
#include "BuildTestSupport.h"
#include "CoreTestSupport.h"

using namespace quil::builder;
using namespace quil::builder::testing;

namespace {

// The facts describe a 64-bit toolchain under Wine with the runtime's include and library folders;
// CommandsComeFromTheConfiguration shows the resulting tool prefix and the -I and -L options.
CompilerConfig Config() {
    ToolchainFacts facts;
    facts.underWine = true;
    facts.win64 = true;
    facts.includeDirs = {"/q/runtime/include"};
    facts.libraryDirs = {"/q/build/runtime"};
    facts.databaseLibrary = true;
    return DefaultCompilerConfig(facts);
}

// The smallest form text the tests use: named frmMain, with an empty Menu property.
const std::string kForm = FormText({"BeginForm Form", "(Name)= frmMain", "BeginUserProp", "Menu= ", "EndUserProp", "EndForm"});

class BuildPlanTest : public ::testing::Test {
public:
    void SetUp() override {
        project.name = "Hello";
        project.files = {{"main.cpp", 1}, {"CMain.h", 2}, {"CMain.cpp", 1}, {"frmMain.form", 3}, {"readme.txt", 4},
                         {"src\\util.c", 1}};
        files.Put("main.cpp");
        files.Put("CMain.h");
        files.Put("CMain.cpp");
        files.Put("src/util.c");
        files.Put("frmMain.form", kForm);
        // Four zero bytes, the same content the builder writes for a form that has no blob table
        // of its own.
        files.Put("frmMain.dtx", std::string(4, '\0'));
        files.Put("/q/runtime/include/quil/QuilWindow.h");
        files.Put("/q/build/runtime/libquilrt.a");
        // These are the headers the fake compiler reports each source reads; src/util.c reads
        // none, so header changes never recompile it.
        tools.includes["main.cpp"] = {"CMain.h", "/q/runtime/include/quil/QuilWindow.h"};
        tools.includes["CMain.cpp"] = {"CMain.h", "/q/runtime/include/quil/QuilWindow.h"};
    }

    BuildReport Build(BuildMode mode = BuildMode::Build) {
        lastPlan = PlanBuild(project, config, files, mode);
        // Output is cleared on each call, so after Build it holds only that build's lines.
        output.clear();
        return RunBuild(lastPlan, tools, files, [&](std::string_view line) { output.emplace_back(line); }, stop);
    }

    BuildProject project;
    CompilerConfig config = Config();
    FakeFiles files;
    FakeTools tools{files};
    // This is the stop flag handed to RunBuild; the stop test sets it from the fake tools'
    // duringRun hook.
    std::atomic<bool> stop{false};
    BuildPlan lastPlan;
    std::vector<std::string> output;
};

}  // namespace

TEST_F(BuildPlanTest, WhatEachChangeRebuilds) {
    struct Step {
        const char* name;
        std::function<void(BuildPlanTest&)> change;
        BuildMode mode;
        std::vector<std::string> steps;
    };
    // A header change recompiles only the sources that read it and relinks without the resources
    // step; a form or .dtx change runs only resources and link; a removed object or .d file
    // recompiles just that source; a vanished header still recompiles its includers.
    const Step steps[] = {
        {"a new project builds everything", [](BuildPlanTest&) {}, BuildMode::Build,
         {"compile main.cpp", "compile CMain.cpp", "compile src/util.c", "resources", "link"}},
        {"nothing changed: nothing runs", [](BuildPlanTest&) {}, BuildMode::Build, {}},
        {"a header both sources read", [](BuildPlanTest& t) { t.files.Touch("CMain.h"); }, BuildMode::Build,
         {"compile main.cpp", "compile CMain.cpp", "link"}},
        {"one source", [](BuildPlanTest& t) { t.files.Touch("src/util.c"); }, BuildMode::Build,
         {"compile src/util.c", "link"}},
        {"a runtime header", [](BuildPlanTest& t) { t.files.Touch("/q/runtime/include/quil/QuilWindow.h"); },
         BuildMode::Build, {"compile main.cpp", "compile CMain.cpp", "link"}},
        {"one form", [](BuildPlanTest& t) { t.files.Touch("frmMain.form"); }, BuildMode::Build, {"resources", "link"}},
        {"its pictures", [](BuildPlanTest& t) { t.files.Touch("frmMain.dtx"); }, BuildMode::Build, {"resources", "link"}},
        {"the runtime library", [](BuildPlanTest& t) { t.files.Touch("/q/build/runtime/libquilrt.a"); },
         BuildMode::Build, {"link"}},
        {"an object deleted", [](BuildPlanTest& t) { t.files.Remove("obj/main.o"); }, BuildMode::Build,
         {"compile main.cpp", "link"}},
        {"a dependency file lost", [](BuildPlanTest& t) { t.files.Remove("obj/CMain.d"); }, BuildMode::Build,
         {"compile CMain.cpp", "link"}},
        {"a header that has gone: the compiler says where it was included",
         [](BuildPlanTest& t) { t.files.Remove("/q/runtime/include/quil/QuilWindow.h"); }, BuildMode::Build,
         {"compile main.cpp", "compile CMain.cpp", "link"}},
        {"a rebuild does everything", [](BuildPlanTest&) {}, BuildMode::Rebuild,
         {"compile main.cpp", "compile CMain.cpp", "compile src/util.c", "resources", "link"}},
    };
    // The steps share one fixture and run in order, so each expectation depends on what earlier
    // builds left: the first build makes everything, and the second finds nothing to do.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*this);
        // Commands are counted as a difference so that earlier steps' commands are excluded; the
        // count must equal both the plan's step count and processesStarted.
        const std::size_t commandsBefore = tools.commands.size();
        const BuildReport report = Build(step.mode);
        EXPECT_EQ(StepNames(lastPlan), step.steps);
        EXPECT_TRUE(report.succeeded);
        EXPECT_EQ(report.upToDate, step.steps.empty());
        EXPECT_EQ(report.processesStarted, static_cast<int>(step.steps.size()));
        EXPECT_EQ(tools.commands.size() - commandsBefore, step.steps.size());
    }
}

TEST_F(BuildPlanTest, CommandsComeFromTheConfiguration) {
    files.Put("my dir/a b.cpp");
    project.files = {{"my dir\\a b.cpp", 1}, {"frmMain.form", 3}};
    project.name = "My Program";
    // Paths with spaces are single-quoted, and an object's name flattens the source's folder with
    // an underscore: "my dir\\a b.cpp" becomes 'obj/my dir_a b.o', with its .d beside it. The
    // resource script, its object and the program are named after the project.
    const BuildPlan plan = PlanBuild(project, config, files, BuildMode::Build);
    ASSERT_EQ(plan.steps.size(), 3u);
    EXPECT_EQ(plan.steps[0].command,
              "x86_64-w64-mingw32-g++-posix -std=c++20 -g -O1 -Wall -DWINVER=0x0601 -D_WIN32_WINNT=0x0601 -DNOMINMAX "
              "-DSTRICT -I/q/runtime/include -MMD -MF 'obj/my dir_a b.d' -c 'my dir/a b.cpp' -o 'obj/my dir_a b.o'");
    EXPECT_EQ(plan.steps[1].command,
              "x86_64-w64-mingw32-windres -I/q/runtime/include -i 'obj/My Program.rc' -o 'obj/My Program_res.o'");
    EXPECT_EQ(plan.steps[2].command,
              "x86_64-w64-mingw32-g++-posix -static -mwindows 'obj/my dir_a b.o' 'obj/My Program_res.o' -o "
              "'My Program.exe' -L/q/build/runtime -lquildb -lquilrt -lquilformtext -lole32 -loleaut32 -luuid -lgdi32 "
              "-luser32 -lcomctl32 -lcomdlg32 -ladvapi32 -lshell32 -lodbc32");
    EXPECT_EQ(plan.program, "My Program.exe");
}

TEST_F(BuildPlanTest, TheResourceScriptPlacesEveryFormAndItsMenu) {
    files.Put("forms/frmAbout.form", FormText({"BeginForm Form", "(Name)= frmAbout", "BeginUserProp", "Menu= mnuAbout",
                                                "Icon= app", "EndUserProp", "EndForm"}));
    // Menu lines are '|'-separated fields; the tab makes About an item inside the Help popup, and
    // its F1 shortcut appears both in the item text and as an accelerator row for command 40002.
    files.Put("forms/mnuAbout.menu", "&Help|mnuHelp||40001|\r\n\tAbout|mnuAboutItem|F1|40002|checked\r\n");
    files.Put("forms/app.ico", "icon");
    project.files.push_back({"forms\\frmAbout.form", 3});
    Build();
    ASSERT_TRUE(files.Exists("obj/Hello.rc"));
    // frmAbout has no .dtx beside it, so the script points at one the builder writes under obj/;
    // the icon name gets .ico added and is looked up in the form's folder.
    EXPECT_EQ(files.entries["obj/Hello.rc"].bytes,
              "// The forms of Hello as resources: written by the builder at every build.\r\n"
              "frmMain FORM \"frmMain.form\"\r\n"
              "frmMain FORMDATA \"frmMain.dtx\"\r\n"
              "frmAbout FORM \"forms/frmAbout.form\"\r\n"
              "frmAbout FORMDATA \"obj/frmAbout.dtx\"\r\n"
              "mnuAbout MENU\r\nBEGIN\r\n"
              "    POPUP \"&Help\"\r\n    BEGIN\r\n"
              "        MENUITEM \"About\\tF1\", 40002, CHECKED\r\n"
              "    END\r\nEND\r\n"
              "mnuAbout ACCELERATORS\r\nBEGIN\r\n"
              "    112, 40002, VIRTKEY\r\n"
              "END\r\n"
              "app ICON \"forms/app.ico\"\r\n");
    // A form without a blob table gets an empty one.
    EXPECT_EQ(files.entries["obj/frmAbout.dtx"].bytes, std::string(4, '\0'));
    // The script is written again only when it changes, so its time says when it did.
    files.written.clear();
    // A second build with no change writes nothing; a menu change rewrites only the script, which
    // then triggers resources and link.
    Build();
    EXPECT_TRUE(files.written.empty());
    files.Put("forms/mnuAbout.menu", "&Help|mnuHelp||40001|\r\n");
    Build();
    EXPECT_EQ(StepNames(lastPlan), (std::vector<std::string>{"resources", "link"}));
    EXPECT_EQ(files.written, (std::vector<std::string>{"obj/Hello.rc"}));
}

TEST_F(BuildPlanTest, ProjectsThatCannotBeBuiltSayWhy) {
    struct Case {
        const char* name;
        std::vector<BuildSource> files;
        std::vector<std::string> problems;
    };
    files.Put("bad.form", "not a form");
    files.Put("copy.form", kForm);
    files.Put("iconic.form", FormText({"BeginForm Form", "(Name)= frmIconic", "BeginUserProp", "Icon= iconic",
                                       "EndUserProp", "EndForm"}));
    // Each case swaps project.files on the shared fixture; every case must yield exactly one
    // problem, no steps, no processes and a failure line counting one error. The missing icon's
    // file name is the form's Icon value plus .ico.
    const Case cases[] = {
        {"nothing to compile", {{"frmMain.form", 3}, {"CMain.h", 2}}, {"The project has no implementation files to build."}},
        {"a listed file is missing", {{"gone.cpp", 1}}, {"The file gone.cpp does not exist."}},
        {"an unreadable form", {{"main.cpp", 1}, {"nowhere.form", 3}}, {"The form nowhere.form cannot be read."}},
        {"a text that is no form", {{"main.cpp", 1}, {"bad.form", 3}}, {"The form bad.form has no name."}},
        {"two forms of one name", {{"main.cpp", 1}, {"frmMain.form", 3}, {"copy.form", 3}}, {"Two forms are named frmMain."}},
        {"an icon that is not there", {{"main.cpp", 1}, {"iconic.form", 3}},
         {"The icon iconic.ico of the form frmIconic is missing."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project.files = c.files;
        const BuildReport report = Build();
        EXPECT_EQ(lastPlan.problems, c.problems);
        EXPECT_TRUE(lastPlan.steps.empty());
        EXPECT_FALSE(report.succeeded);
        EXPECT_EQ(report.processesStarted, 0);
        EXPECT_EQ(output.back(), "Build failed (1 error, 0 warnings).");
    }
}

TEST_F(BuildPlanTest, WithoutDependencyFilesAnyHeaderRebuildsEverything) {
    // Without dependency files the plan cannot tell which sources read CMain.h, so all three
    // compile, util.c included, while resources are skipped.
    config.dependencies = DependencyStyle::None;
    Build();
    files.Touch("CMain.h");
    Build();
    EXPECT_EQ(StepNames(lastPlan),
              (std::vector<std::string>{"compile main.cpp", "compile CMain.cpp", "compile src/util.c", "link"}));
}

TEST_F(BuildPlanTest, ErrorsAreCountedAndAFailedCompileStopsTheLink) {
    // This first build makes everything current, so only the two touched sources compile in the
    // next one.
    Build();
    files.Touch("CMain.cpp");
    files.Touch("main.cpp");
    // The fake tools match on a command fragment; CMain.cpp has no space, so its compile command
    // contains "-c CMain.cpp" unquoted. The first line carries no line number, so only the error
    // and the warning become locations.
    tools.lines["-c CMain.cpp"] = {"CMain.cpp: In member function 'void CMain::When_cmdOKClick()':",
                                   "CMain.cpp:42:5: error: 'oops' was not declared in this scope",
                                   "   42 |     oops;", "CMain.cpp:40:9: warning: unused variable 'x' [-Wunused-variable]"};
    tools.exitCodes["-c CMain.cpp"] = 1;
    const BuildReport report = Build();
    EXPECT_FALSE(report.succeeded);
    EXPECT_EQ(report.errors, 1);
    EXPECT_EQ(report.warnings, 1);
    ASSERT_EQ(report.locations.size(), 2u);
    EXPECT_EQ(report.locations[0].file, "CMain.cpp");
    EXPECT_EQ(report.locations[0].line, 42);
    EXPECT_EQ(report.processesStarted, 2);  // both compiles; no link
    // The failed compile leaves no object behind.
    EXPECT_FALSE(files.Exists("obj/CMain.o"));
    EXPECT_EQ(output, (std::vector<std::string>{
        "Compiling main.cpp...", "Compiling CMain.cpp...",
        "CMain.cpp: In member function 'void CMain::When_cmdOKClick()':",
        "CMain.cpp:42:5: error: 'oops' was not declared in this scope", "   42 |     oops;",
        "CMain.cpp:40:9: warning: unused variable 'x' [-Wunused-variable]", "Build failed (1 error, 1 warning)."}));
    // The failed file is compiled again next time, though nothing changed.
    tools.exitCodes.clear();
    tools.lines.clear();
    EXPECT_TRUE(Build().succeeded);
    EXPECT_EQ(StepNames(lastPlan), (std::vector<std::string>{"compile CMain.cpp", "link"}));
    EXPECT_EQ(output.back(), "Build succeeded: Hello.exe (0 errors, 0 warnings).");
}

TEST_F(BuildPlanTest, AToolThatFailsSilentlyIsAnError) {
    // The fragment -mwindows occurs only in the link command, which fails with exit code 1 and
    // prints nothing; that alone counts as one error, and no program is left.
    tools.exitCodes["-mwindows"] = 1;
    const BuildReport report = Build();
    EXPECT_FALSE(report.succeeded);
    EXPECT_EQ(report.errors, 1);
    EXPECT_FALSE(files.Exists("Hello.exe"));
}

TEST_F(BuildPlanTest, StopEndsTheBuildAndLeavesNoHalfMadeFile) {
    // The hook runs while each command runs; during the second one, the CMain.cpp compile, it sets
    // stop, so that command's object is not kept and no further command starts.
    tools.duringRun = [&] {
        if (tools.commands.size() == 2) stop = true;
    };
    const BuildReport report = Build();
    EXPECT_TRUE(report.stopped);
    EXPECT_FALSE(report.succeeded);
    EXPECT_EQ(tools.commands.size(), 2u);
    EXPECT_TRUE(files.Exists("obj/main.o"));
    EXPECT_FALSE(files.Exists("obj/CMain.o"));
    EXPECT_EQ(output.back(), "Build stopped.");
    stop = false;
    tools.duringRun = nullptr;
    // The next build resumes with what was not finished: CMain.cpp, util.c, resources and link,
    // reusing main.cpp's object.
    Build();
    EXPECT_EQ(StepNames(lastPlan),
              (std::vector<std::string>{"compile CMain.cpp", "compile src/util.c", "resources", "link"}));
}
