// What a build must do, decided before anything runs: compile each implementation file
// whose object is missing or older than the file or any header it read (from the gcc
// dependency file), write the resource script that places every form as its "FORM" and
// "FORMDATA" resources (and its menu as a MENU resource), compile it when it or any form
// changed, and link when anything was made or the program is older than its inputs.
// A rebuild does everything.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildConfig.h"
#include "BuildFiles.h"

namespace quil::builder {

struct BuildSource {
    std::string path;  // as the project lists it, relative to its folder (backslashes allowed)
    int kind = 0;      // 1 implementation, 2 definition, 3 form, 4 other
};

struct BuildProject {
    std::string name;  // the program is name + ".exe" in the project's folder
    std::vector<BuildSource> files;
};

enum class StepKind { Compile, Resources, Link };

struct BuildStep {
    StepKind kind = StepKind::Compile;
    std::string title;    // what the output window names: the source file, "resources", the program
    std::string command;
    std::string output;   // the file it makes, relative to the project's folder
};

struct GeneratedInput {
    std::string path;
    std::string bytes;
};

enum class BuildMode { Build, Rebuild };

struct BuildPlan {
    std::string program;                // relative to the project's folder
    std::vector<GeneratedInput> writes; // written before the steps run (only what differs)
    std::vector<std::string> folders;   // made before the steps run
    std::vector<BuildStep> steps;       // compiles, then resources, then link; empty when up to date
    std::vector<std::string> problems;  // the build cannot run: the reasons
    bool UpToDate() const { return problems.empty() && steps.empty(); }
};

BuildPlan PlanBuild(const BuildProject& project, const CompilerConfig& config, BuildFiles& files, BuildMode mode);

// A project path as the tools are given it: forward slashes.
std::string ToolPath(std::string_view projectPath);

// The resource script of the forms: one FORM and one FORMDATA line per form, the MENU
// statements, and the forms' icons (each icon file once); forms is (resource name, form file,
// blob file) in project order.
struct FormResource {
    std::string name;
    std::string formPath;
    std::string blobPath;
    std::string menuScript;  // a MENU statement, or empty
    std::string iconName;    // the form's "Icon" when an icon file of that name is beside it
    std::string iconPath;
};
std::string ResourceScript(std::string_view projectName, const std::vector<FormResource>& forms);

}  // namespace quil::builder
