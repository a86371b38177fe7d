// Running the build's tools from the add-in, line by line:
//
// - Unix tools under Wine. CreateProcess starts a Unix program but does not wait for it: its
//   process handle ends at once with exit code 0 and the standard handles are not connected.
//   So each command runs through /bin/sh from a script that sends its output to a file and
//   writes the exit status to a second file when it ends; this side follows the output
//   file as it grows and waits for the status. The command runs in a session of its own
//   (setsid), so a stop ends the compiler and everything it started.
// - Windows tools: CreateProcess with a pipe for both output streams, in a job object, so a
//   stop ends the tool's own children too.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "BuildRunner.h"

namespace quil::builder::win {

class ShellProcesses final : public ProcessSeam {
public:
    // projectFolder: where the commands run; workFolder: where the scripts and the output
    // and status files live (Windows paths).
    ShellProcesses(std::filesystem::path projectFolder, std::filesystem::path workFolder);
    int Run(const std::string& commandLine, const LineSink& onLine, const std::atomic<bool>& stop) override;

private:
    bool StartShell(const std::filesystem::path& script, const LineSink& onLine);
    std::filesystem::path projectFolder_;
    std::filesystem::path workFolder_;
};

class PipeProcesses final : public ProcessSeam {
public:
    explicit PipeProcesses(std::filesystem::path projectFolder);
    int Run(const std::string& commandLine, const LineSink& onLine, const std::atomic<bool>& stop) override;

private:
    std::filesystem::path projectFolder_;
};

// Splits bytes arriving in pieces into lines (LF or CR LF); the rest waits for more.
class LineSplitter {
public:
    explicit LineSplitter(const LineSink& sink) : sink_(sink) {}
    void Add(const char* bytes, std::size_t count);
    void Finish();  // the last line, when it had no line end

private:
    const LineSink& sink_;
    std::string pending_;
};

}  // namespace quil::builder::win
