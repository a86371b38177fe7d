/*
 * Runs SearchFiles on a thread of its own and hands what it reports to the caller through Take.
 * The worker's callbacks and Take share lines_, searching_, ended_ and end_ under mutex_. The
 * drained_ condition makes a found callback wait while lines go uncollected, and Take or Cancel
 * wake it.
 */
#include "SearchJob.h"

namespace findinfiles {

// Members are built before the body runs, so the thread starts with the request, mutex and
// condition already in place.
SearchJob::SearchJob(SearchRequest request) : request_(std::move(request)) { thread_ = std::thread([this] { Run(); }); }

SearchJob::~SearchJob() {
    // Cancelling first frees a found callback that is waiting for room, so the join can finish.
    Cancel();
    if (thread_.joinable()) thread_.join();
}

void SearchJob::Cancel() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancel_ = true;
    }
    drained_.notify_all();
}

SearchJob::Collected SearchJob::Take() {
    Collected collected;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        collected.lines.swap(lines_);
        collected.searching.swap(searching_);
        collected.ended = ended_;
        collected.end = end_;
    }
    drained_.notify_all();
    return collected;
}

void SearchJob::Run() {
    SearchProgress progress;
    progress.searching = [this](const std::wstring& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        searching_ = path;
    };
    progress.found = [this](std::wstring line) {
        std::unique_lock<std::mutex> lock(mutex_);
        // With 256 lines waiting, the search blocks until Take empties the list. A cancel lets it
        // through so the thread can end.
        drained_.wait(lock, [this] { return cancel_ || lines_.size() < kMostWaitingLines; });
        lines_.push_back(std::move(line));
    };
    const SearchEnd end = SearchFiles(request_, cancel_, progress);
    std::lock_guard<std::mutex> lock(mutex_);
    end_ = end;
    ended_ = true;
}

}  // namespace findinfiles
