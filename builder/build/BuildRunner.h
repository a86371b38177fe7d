// Carrying out a build plan: the generated inputs written, each step's command run through
// the process seam with its output passed on line by line, errors and warnings counted from
// the lines, and the program linked only when every compile succeeded. Runs on whatever
// thread calls it (the add-in's worker); a stop request ends it between lines.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildFiles.h"
#include "BuildPlan.h"
#include "CompilerOutput.h"

namespace quil::builder {

using LineSink = std::function<void(std::string_view line)>;

class ProcessSeam {
public:
    virtual ~ProcessSeam() = default;
    // Runs the command line in the project's folder, giving every line of its output
    // (standard output and error together) to onLine as it comes; the exit code,
    // kNotStarted when it could not be started (a line says why), kStopped when stop was
    // set before it ended (it is then ended).
    virtual int Run(const std::string& commandLine, const LineSink& onLine, const std::atomic<bool>& stop) = 0;

    static constexpr int kNotStarted = -100000;
    static constexpr int kStopped = -100001;
};

struct BuildReport {
    bool succeeded = false;
    bool stopped = false;
    bool upToDate = false;
    int errors = 0;
    int warnings = 0;
    int processesStarted = 0;
    std::string program;  // relative to the project's folder
    std::vector<SourceLocation> locations;  // every error and warning line recognised
};

BuildReport RunBuild(const BuildPlan& plan, ProcessSeam& processes, BuildFiles& files, const LineSink& output,
                     const std::atomic<bool>& stop);

// The last line of a build in the output window.
std::string SummaryLine(const BuildReport& report);

}  // namespace quil::builder
