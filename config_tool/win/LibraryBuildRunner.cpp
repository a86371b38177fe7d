/*
 * Runs one command line at a time on a worker thread through a ProcessSeam. Each output line is
 * both sent to the target window as a posted message carrying a heap copy and appended to a
 * mutex-guarded buffer. The caller uses Start and then Wait, which keeps the calling thread's
 * message loop running until the worker ends, and then reads Result and Output. The worker's end
 * status is kept in an atomic result_. The destructor raises stop_ and waits for any running
 * worker.
 */
#include "LibraryBuildRunner.h"

#include <cstring>

namespace kitprep {

LibraryBuildRunner::LibraryBuildRunner(HWND target, std::unique_ptr<quil::builder::ProcessSeam> tools)
    : target_(target), tools_(std::move(tools)) {}

LibraryBuildRunner::~LibraryBuildRunner() {
    if (!thread_) return;
    // stop_ is the flag handed to the tool's Run, so the running command is asked to stop before
    // the wait.
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}

DWORD LibraryBuildRunner::Start(const std::string& commandLine) {
    // A previous worker is waited for and its handle closed before commandLine_ and result_ are
    // reused by the next one.
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
    commandLine_ = commandLine;
    result_ = 0;
    thread_ = CreateThread(nullptr, 0, &LibraryBuildRunner::Worker, this, 0, nullptr);
    return thread_ ? 0 : GetLastError();
}

void LibraryBuildRunner::Wait() {
    // The loop ends when the thread handle is signalled, that is, when the worker has returned.
    while (thread_ && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT) {
        // Wakes for a message, or at the latest when the worker ends.
        MsgWaitForMultipleObjects(1, &thread_, FALSE, INFINITE, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop, after the build
                // Only the inner dispatch loop is left here. The outer loop keeps waiting until
                // the worker ends, so the reposted quit is seen afterwards.
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    // Gives up the rest of this thread's time slice after the worker has ended.
    Sleep(0);
}

void LibraryBuildRunner::Post(const std::string& text) {
    // The lock guards output_ and keeps posts from different threads in the same order as the kept
    // text.
    std::lock_guard<std::mutex> guard(lock_);
    if (target_) {
        char* copy = new char[text.size() + 1];
        std::memcpy(copy, text.c_str(), text.size() + 1);
        // The receiver owns the copy only if the post succeeded. Otherwise it is freed here, and
        // the text is still kept in output_.
        if (!PostMessageA(target_, kOutputMessage, 0, reinterpret_cast<LPARAM>(copy))) delete[] copy;
    }
    output_ += text;
}

std::string LibraryBuildRunner::Output() const {
    std::lock_guard<std::mutex> guard(lock_);
    return output_;
}

DWORD WINAPI LibraryBuildRunner::Worker(void* self) {
    static_cast<LibraryBuildRunner*>(self)->Run();
    return 0;
}

void LibraryBuildRunner::Run() {
    int code = quil::builder::ProcessSeam::kNotStarted;
    try {
        // Each line the tool reports is sent on with CRLF appended, and stop_ is passed so the
        // tool can see a stop request.
        code = tools_->Run(commandLine_, [this](std::string_view line) { Post(std::string(line) + "\r\n"); }, stop_);
    } catch (...) {
        // Any exception from the tool counts as a command that could not be started.
        code = quil::builder::ProcessSeam::kNotStarted;
    }
    if (code == quil::builder::ProcessSeam::kNotStarted) {
        Post("Can not start program - check your PATH variable\r\n");
        // A start failure is reported as 2, whatever value kNotStarted has. Any other nonzero exit
        // code is kept as it is.
        result_ = 2;
    } else if (code != 0) {
        Post("Errors while building\r\n");
        result_ = code;
    } else {
        Post(" -----> Finish <-----\r\n");
        result_ = 0;
    }
}

}  // namespace kitprep
