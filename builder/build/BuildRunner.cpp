/*
 * Runs a build plan and reports what happened. RunBuild reports the plan's problems without
 * running anything; otherwise it makes the folders, writes the generated inputs, and then runs
 * each step through the ProcessSeam. Every output line is checked with RecogniseLocation to count
 * errors and warnings and keep their places, and is then passed on to the output sink. A failed
 * step blocks the link, and the stop flag ends the loop. SummaryLine turns the finished report
 * into the last line shown.
 */
#include "BuildRunner.h"

namespace quil::builder {
namespace {

// Count and word, with an "s" for every count but one: 1 gives "1 error", and 0 gives "0 errors".
std::string Plural(int count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

// The return after the switch covers a kind value outside the three the enum names.
std::string StepLine(const BuildStep& step) {
    switch (step.kind) {
    case StepKind::Compile: return "Compiling " + step.title + "...";
    case StepKind::Resources: return "Compiling the forms' resources...";
    case StepKind::Link: return "Linking " + step.title + "...";
    }
    return step.title;
}

}  // namespace

// Being stopped outranks being up to date, and both outrank the counts; for example "Build
// succeeded: app.exe (0 errors, 2 warnings).".
std::string SummaryLine(const BuildReport& report) {
    if (report.stopped) return "Build stopped.";
    if (report.upToDate) return report.program + " is up to date.";
    const std::string counts = Plural(report.errors, "error") + ", " + Plural(report.warnings, "warning");
    return (report.succeeded ? "Build succeeded: " + report.program + " (" : "Build failed (") + counts + ").";
}

BuildReport RunBuild(const BuildPlan& plan, ProcessSeam& processes, BuildFiles& files, const LineSink& output,
                     const std::atomic<bool>& stop) {
    BuildReport report;
    report.program = plan.program;
    // Each plan problem counts as one error, and no folder, file or step is touched.
    if (!plan.problems.empty()) {
        for (const std::string& problem : plan.problems) output(problem);
        report.errors = static_cast<int>(plan.problems.size());
        output(SummaryLine(report));
        return report;
    }
    // MakeFolder's result is not checked here; a folder that cannot be made shows up later as a
    // failed write or step.
    for (const std::string& folder : plan.folders) files.MakeFolder(folder);
    // The first write that fails ends the build with one error, before any step runs.
    for (const GeneratedInput& input : plan.writes) {
        if (!files.Write(input.path, input.bytes)) {
            output("The file " + input.path + " cannot be written.");
            ++report.errors;
            output(SummaryLine(report));
            return report;
        }
    }
    // Up to date is decided only after the writes, so a changed generated input is still written
    // out when nothing needs running.
    if (plan.steps.empty()) {
        report.succeeded = true;
        report.upToDate = true;
        output(SummaryLine(report));
        return report;
    }
    bool compiled = true;
    for (const BuildStep& step : plan.steps) {
        // The stop flag is checked before each step, so a step that has already finished is not
        // undone.
        if (stop) break;
        // The link needs every object; a failed compile already said why.
        if (step.kind == StepKind::Link && !compiled) break;
        output(StepLine(step));
        // A failed step must leave no output behind, or the next build would take the old
        // one for up to date.
        files.Remove(step.output);
        // Notes are passed on to the output but are neither counted nor kept as locations.
        const LineSink onLine = [&](std::string_view line) {
            if (const std::optional<SourceLocation> location = RecogniseLocation(line)) {
                if (location->severity == Severity::Error) ++report.errors;
                if (location->severity == Severity::Warning) ++report.warnings;
                if (location->severity != Severity::Note) report.locations.push_back(*location);
            }
            output(line);
        };
        // Lets a failing tool that printed no recognised error still add exactly one error.
        const int errorsBefore = report.errors;
        const int exitCode = processes.Run(step.command, onLine, stop);
        // A step that could not start is not counted as started; kNotStarted is nonzero, so it
        // goes through the failure branch below.
        if (exitCode != ProcessSeam::kNotStarted) ++report.processesStarted;
        if (exitCode == ProcessSeam::kStopped) {
            files.Remove(step.output);  // half written
            break;
        }
        if (exitCode != 0) {
            // A tool that failed without a line we recognise still counts as an error.
            if (report.errors == errorsBefore) ++report.errors;
            files.Remove(step.output);
            // Also set when the resources step fails, so the link is skipped then too; later
            // compiles still run, so every file's errors are shown.
            compiled = false;
        }
    }
    // Read again here, so a stop that arrives after the last step still marks the build stopped;
    // an error line from a tool that exited with 0 still makes the build fail.
    report.stopped = stop.load();
    report.succeeded = !report.stopped && compiled && report.errors == 0;
    output(SummaryLine(report));
    return report;
}

}  // namespace quil::builder
