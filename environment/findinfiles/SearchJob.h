// A find-in-files search on a thread of its own, so the window thread keeps answering. The
// window thread collects what was found so far (Take) whenever it likes; a search that
// finds far more than is collected waits for the window thread instead of piling up lines.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FileSearch.h"

namespace findinfiles {

class SearchJob {
public:
    explicit SearchJob(SearchRequest request);
    ~SearchJob();  // cancels and waits for the thread
    SearchJob(const SearchJob&) = delete;
    SearchJob& operator=(const SearchJob&) = delete;

    void Cancel();

    struct Collected {
        std::vector<std::wstring> lines;
        std::wstring searching;  // the file being searched ("" while unchanged since the last Take)
        bool ended = false;      // the search is over and these are its last lines
        SearchEnd end = SearchEnd::Finished;
    };
    Collected Take();

private:
    void Run();

    static constexpr size_t kMostWaitingLines = 256;

    SearchRequest request_;
    std::atomic<bool> cancel_{false};
    std::mutex mutex_;
    std::condition_variable drained_;
    std::vector<std::wstring> lines_;
    std::wstring searching_;
    bool ended_ = false;
    SearchEnd end_ = SearchEnd::Finished;
    std::thread thread_;
};

}  // namespace findinfiles
