// A build in the background and the program it made: the plan and the tools run on a
// worker thread, which posts every output line and the end of the build to a message-only
// window of the user-interface thread, so the environment never waits for a compiler. The
// program started by Run is watched the same way.
#pragma once

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "BuildConfig.h"
#include "BuildPlan.h"
#include "BuildRunner.h"
#include "quil/QuilOwners.h"

namespace quil::builder::win {

struct BuildRequest {
    std::filesystem::path folder;  // the project's folder
    BuildProject project;
    CompilerConfig config;
    BuildMode mode = BuildMode::Build;
    bool runAfter = false;
};

struct BuildOutcome {
    BuildReport report;
    std::filesystem::path folder;
    std::filesystem::path program;  // full path
    ToolHost host = ToolHost::Windows;
    bool runAfter = false;
    ULONGLONG milliseconds = 0;
};

class BuildListener {
public:
    virtual ~BuildListener() = default;
    virtual void BuildLine(const std::wstring& line) = 0;
    virtual void BuildEnded(const BuildOutcome& outcome) = 0;
    virtual void ProgramEnded(DWORD exitCode) = 0;
};

class BuildSession {
public:
    // Made on the user-interface thread; the listener is called there.
    explicit BuildSession(BuildListener& listener);
    ~BuildSession();
    BuildSession(const BuildSession&) = delete;
    BuildSession& operator=(const BuildSession&) = delete;

    bool Start(BuildRequest request);
    bool Building() const { return building_; }
    void StopBuild() { stop_ = true; }
    // Lets the thread's messages run until the build has ended or the time is up.
    bool Wait(DWORD milliseconds);

    // Starts the program in its folder; false with the reason.
    bool RunProgram(const std::filesystem::path& program, const std::filesystem::path& folder, std::wstring& error);
    bool ProgramRunning() const;
    DWORD ProgramId() const { return ProgramRunning() ? programId_ : 0; }
    void StopProgram();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    void Work(BuildRequest request);
    void Post(UINT message, WPARAM w, LPARAM l);
    void DrainMessages();
    void StopWatching();

    BuildListener& listener_;
    HWND window_ = nullptr;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> building_{false};
    QuilKernelHandle program_;
    DWORD programId_ = 0;
    QuilKernelHandle stopWatching_;
    std::thread watcher_;
};

}  // namespace quil::builder::win
