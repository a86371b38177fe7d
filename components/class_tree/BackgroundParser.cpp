#include "BackgroundParser.h"

#include "CppParser.h"
#include "FileSeam.h"

namespace quil::classtree {

BackgroundParser::BackgroundParser(std::vector<ParseJob> jobs, ReadyCallback ready)
    : jobs_(std::move(jobs)), ready_(std::move(ready)), thread_([this] { Run(); }) {}

BackgroundParser::~BackgroundParser() { Cancel(); }

void BackgroundParser::Cancel() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

std::vector<ParseOutcome> BackgroundParser::TakeResults() {
    // Cleared before taking: a result pushed after this line wakes the owner again.
    wakePending_.store(false);
    std::vector<ParseOutcome> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(results_);
    return taken;
}

void BackgroundParser::Wake() {
    if (wakePending_.exchange(true) || !ready_) return;
    try {
        ready_();
    } catch (...) {
        // The owner's notification failed; it still finds the results when it next looks.
    }
}

void BackgroundParser::Run() {
    for (const ParseJob& job : jobs_) {
        if (stop_.load()) break;
        ParseOutcome outcome;
        outcome.fileId = job.fileId;
        outcome.stamp = job.stamp;
        try {
            std::string bytes;
            outcome.readOk = ReadFileBytes(job.path, bytes, outcome.error);
            if (outcome.readOk) outcome.outline = ParseCppSource(SourceTextFromBytes(std::move(bytes)));
        } catch (const std::exception& e) {
            outcome.readOk = false;
            outcome.error = std::string("cannot parse ") + job.path + ": " + e.what();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            results_.push_back(std::move(outcome));
        }
        done_.fetch_add(1);
        Wake();
    }
    finished_.store(true);
    // A last call, so that the owner learns that the load is complete even when it has
    // already taken every result.
    wakePending_.store(false);
    if (!stop_.load()) Wake();
}

}  // namespace quil::classtree
