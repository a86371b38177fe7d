// Builds a quick-help index on a worker thread, so that choosing a large quick-help file
// never holds up typing: until the index is ready, quick help answers as if no file were
// loaded. The worker calls `ready` (on its own thread) once, when it is done; the owner then
// takes the outcome with Take on its own thread. A Windows window posts itself a message
// from `ready`; `ready` must not block or wait for the owner.
//
// The destructor waits for the worker, which cannot be stopped inside a file; reading the
// Win32 file takes well under a second.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "QuickHelpIndex.h"

namespace quil::quickhelp {

struct IndexOutcome {
    std::string fileName;
    bool ok = false;
    std::string error;      // LastError() of the failed build
    QuickHelpIndex index;   // FileName() is fileName; empty when the build failed
};

class BackgroundIndexLoader {
public:
    using ReadyCallback = std::function<void()>;

    BackgroundIndexLoader(std::string fileName, ReadyCallback ready);
    ~BackgroundIndexLoader();
    BackgroundIndexLoader(const BackgroundIndexLoader&) = delete;
    BackgroundIndexLoader& operator=(const BackgroundIndexLoader&) = delete;

    const std::string& FileName() const { return fileName_; }
    bool Finished() const { return finished_.load(); }
    // The outcome once, after the worker finished; nothing before or after.
    std::optional<IndexOutcome> Take();

private:
    void Run();

    const std::string fileName_;
    const ReadyCallback ready_;
    std::mutex mutex_;
    std::optional<IndexOutcome> outcome_;
    std::atomic<bool> finished_{false};
    std::thread thread_;  // last: it starts once everything above exists
};

}  // namespace quil::quickhelp
