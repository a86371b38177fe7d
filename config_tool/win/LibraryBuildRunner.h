// Runs one compiler command at a time for the library build, on a worker thread, and posts
// its output to the step's window piece by piece while the window's thread keeps
// dispatching messages (the window paints and grows, the user cannot navigate).
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "BuildRunner.h"

namespace kitprep {

// Posted to the target window: LPARAM is a copy of the text made with new[], which the
// receiver frees with delete[].
inline constexpr UINT kOutputMessage = WM_USER + 1;

class LibraryBuildRunner {
public:
    LibraryBuildRunner(HWND target, std::unique_ptr<quil::builder::ProcessSeam> tools);
    ~LibraryBuildRunner();
    LibraryBuildRunner(const LibraryBuildRunner&) = delete;
    LibraryBuildRunner& operator=(const LibraryBuildRunner&) = delete;

    // Starts the command on the worker; 0, or the system's error when no thread started.
    DWORD Start(const std::string& commandLine);
    // Dispatches window messages until the worker has ended.
    void Wait();
    // Hands a piece of output to the window and keeps it.
    void Post(const std::string& text);
    std::string Output() const;
    // The last run's result: 0 when it succeeded, 2 when it could not start, else the
    // command's exit code.
    int Result() const { return result_; }

private:
    static DWORD WINAPI Worker(void* self);
    void Run();

    HWND target_;
    std::unique_ptr<quil::builder::ProcessSeam> tools_;
    std::string commandLine_;
    HANDLE thread_ = nullptr;
    std::atomic<int> result_{0};
    std::atomic<bool> stop_{false};
    mutable std::mutex lock_;
    std::string output_;
};

}  // namespace kitprep
