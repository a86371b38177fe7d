/*
 * Builds one quick-help index on a thread that the constructor starts. Run stores the outcome
 * under the mutex, sets the finished flag and then calls ready. Take gives that outcome to the
 * owner once and gives nothing after that. The destructor joins the thread, so destroying the
 * loader blocks until the build ends.
 */
#include "BackgroundIndexLoader.h"

#include <exception>

namespace quil::quickhelp {

BackgroundIndexLoader::BackgroundIndexLoader(std::string fileName, ReadyCallback ready)
    : fileName_(std::move(fileName)), ready_(std::move(ready)), thread_([this] { Run(); }) {}

BackgroundIndexLoader::~BackgroundIndexLoader() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundIndexLoader::Run() {
    IndexOutcome outcome;
    outcome.fileName = fileName_;
    try {
        outcome.index.SetFile(fileName_);
        outcome.ok = outcome.index.BuildIndex();
        outcome.error = outcome.index.LastError();
    } catch (const std::exception& e) {  // out of memory on a huge file: reported, not thrown across the thread
        outcome.ok = false;
        outcome.error = e.what();
        outcome.index = QuickHelpIndex();
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        outcome_ = std::move(outcome);
    }
    // The flag is set only after outcome_ is stored, so Finished() being true means Take finds the
    // outcome unless it was already taken.
    finished_.store(true);
    if (ready_) ready_();
}

std::optional<IndexOutcome> BackgroundIndexLoader::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::optional<IndexOutcome> taken = std::move(outcome_);
    outcome_.reset();
    return taken;
}

}  // namespace quil::quickhelp
