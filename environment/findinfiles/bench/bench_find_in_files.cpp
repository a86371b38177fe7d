// Find in files over a large tree (by default the mingw-w64 headers) beside `grep -rn` on the
// same tree and word, in turns, warm. Prints the times, their ratio and the longest the
// window thread waited when it collected found lines from the running search.
//
//   bench_find_in_files [unix-folder [word [rounds]]]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "findinfiles/FileSearch.h"
#include "findinfiles/NamePatterns.h"
#include "findinfiles/SearchJob.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring WindowsPath(const std::string& unixPath) {
    std::wstring path = L"Z:" + Wide(unixPath);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.back() != L'\\') path += L'\\';
    return path;
}

struct Run {
    double seconds = 0;
    long matches = 0;
    double longestTake = 0;
};

// The search as the dialog runs it: on its own thread, collected by this one every 10 ms.
Run FindInFiles(const std::wstring& folder, const std::wstring& word) {
    findinfiles::SearchRequest request;
    request.what = word;
    request.options.matchCase = true;  // as grep without -i
    request.patterns = findinfiles::SplitPatternList(L"*.*");
    request.folder = folder;
    Run run;
    const auto start = Clock::now();
    findinfiles::SearchJob job(request);
    for (;;) {
        const auto before = Clock::now();
        findinfiles::SearchJob::Collected collected = job.Take();
        run.longestTake = std::max(run.longestTake, Seconds(Clock::now() - before));
        run.matches += static_cast<long>(collected.lines.size());
        if (collected.ended) break;
        Sleep(10);
    }
    run.seconds = Seconds(Clock::now() - start);
    return run;
}

// grep started through /bin/sh (a Unix program's process ends at once under Wine): the shell
// times it and writes the time and the count of lines to a file this program waits for.
Run Grep(const std::string& folder, const std::string& word) {
    const std::string unixResult = "/tmp/quillon-bench-grep-" + std::to_string(GetCurrentProcessId());
    std::wstring result = L"Z:" + Wide(unixResult);
    std::replace(result.begin(), result.end(), L'/', L'\\');
    DeleteFileW(result.c_str());
    const std::string script = "s=$(date +%s%N); n=$(grep -rn '" + word + "' '" + folder +
                               "' | wc -l); e=$(date +%s%N); echo $((e-s)) $n > " + unixResult + ".part && mv " +
                               unixResult + ".part " + unixResult;
    std::wstring command = L"/bin/sh -c \"" + Wide(script) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    Run run;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("grep could not be started (%lu)\n", GetLastError());
        return run;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int waited = 0; GetFileAttributesW(result.c_str()) == INVALID_FILE_ATTRIBUTES && waited < 60000; waited += 5)
        Sleep(5);
    std::ifstream file(result.c_str());
    long long nanoseconds = 0;
    file >> nanoseconds >> run.matches;
    file.close();
    DeleteFileW(result.c_str());
    run.seconds = static_cast<double>(nanoseconds) / 1e9;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/usr/share/mingw-w64/include";
    const std::string word = argc > 2 ? argv[2] : "CoCreateInstance";
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::wstring windowsFolder = WindowsPath(folder);
    std::printf("find in files beside grep -rn: \"%s\" in %s, %d rounds (after one warming round each)\n", word.c_str(),
                folder.c_str(), rounds);
    FindInFiles(windowsFolder, Wide(word));
    Grep(folder, word);
    std::vector<double> ours, grep, ratios;
    double longestTake = 0;
    long ourMatches = 0, grepMatches = 0;
    for (int i = 0; i < rounds; ++i) {
        const Run a = FindInFiles(windowsFolder, Wide(word));
        const Run b = Grep(folder, word);
        ours.push_back(a.seconds);
        grep.push_back(b.seconds);
        if (b.seconds > 0) ratios.push_back(a.seconds / b.seconds);
        longestTake = std::max(longestTake, a.longestTake);
        ourMatches = a.matches;
        grepMatches = b.matches;
        std::printf("  round %d: find in files %.3f s, grep %.3f s\n", i + 1, a.seconds, b.seconds);
    }
    // The search stops past 100 matches (once that folder is done): only a rarer word compares whole trees.
    std::printf("lines found: find in files %ld, grep %ld%s\n", ourMatches, grepMatches,
                ourMatches > findinfiles::kMostMatches ? " (the search's limit cut it short)" : "");
    std::printf("best: find in files %.3f s, grep %.3f s, ratio %.2f\n", *std::min_element(ours.begin(), ours.end()),
                *std::min_element(grep.begin(), grep.end()),
                *std::min_element(ours.begin(), ours.end()) / std::max(1e-9, *std::min_element(grep.begin(), grep.end())));
    if (!ratios.empty()) std::printf("median of the rounds' ratios: %.2f\n", Median(ratios));
    std::printf("longest wait of the collecting thread: %.2f ms\n", longestTake * 1000);
    return 0;
}
