// Parses a list of source files on one worker thread and hands the outlines to the owner
// in batches. The worker calls `ready` (on its own thread) when results are waiting and
// the owner has not been told yet, and once more when the last file is done; the owner
// then takes them with TakeResults on its own thread. A Windows window posts itself a
// message from `ready` and takes the results when the message arrives; `ready` must not
// block or wait for the owner.
//
// Cancel (and the destructor) stops the worker after the file in hand and joins it: after
// it returns, `ready` is not called again and no thread is left running.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ClassModel.h"

namespace quil::classtree {

struct ParseJob {
    std::uint64_t fileId = 0;
    std::uint64_t stamp = 0;  // handed back, so the owner can drop outdated results
    std::string path;         // as the file system wants it
};

struct ParseOutcome {
    std::uint64_t fileId = 0;
    std::uint64_t stamp = 0;
    bool readOk = false;
    std::string error;        // when the file could not be read
    SourceOutline outline;
};

class BackgroundParser {
public:
    using ReadyCallback = std::function<void()>;

    BackgroundParser(std::vector<ParseJob> jobs, ReadyCallback ready);
    ~BackgroundParser();
    BackgroundParser(const BackgroundParser&) = delete;
    BackgroundParser& operator=(const BackgroundParser&) = delete;

    void Cancel();
    std::vector<ParseOutcome> TakeResults();

    std::size_t Done() const { return done_.load(); }
    std::size_t Total() const { return jobs_.size(); }
    // The worker has parsed every file (or was cancelled) and will call `ready` no more.
    bool Finished() const { return finished_.load(); }

private:
    void Run();
    void Wake();

    const std::vector<ParseJob> jobs_;
    const ReadyCallback ready_;
    std::mutex mutex_;
    std::vector<ParseOutcome> results_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> wakePending_{false};
    std::atomic<bool> finished_{false};
    std::atomic<std::size_t> done_{0};
    std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace quil::classtree
