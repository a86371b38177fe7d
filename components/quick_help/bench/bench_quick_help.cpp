// Quick-help index benchmark: building the index of the Win32 quick-help file, and filling
// the member list of a class with 500 members and the global list of the Win32 index, each
// beside a peer measured in the same run on the same names: reading the file and sorting
// its names (for the build), and a linear scan that collects and sorts the matches (for
// the fills), which is what a list without an index costs at every keystroke.
//
//   bench_quick_help [Win32Api.qhf]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "FileSeam.h"
#include "QuickHelpIndex.h"

using namespace quil::quickhelp;
using Clock = std::chrono::steady_clock;

namespace {

struct Sink : QuickHelpListSink {
    void AddItem(std::string_view text) override { items.emplace_back(text); }
    std::vector<std::string> items;
};

template <typename F>
double MedianMs(int runs, F&& f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        f();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string UpperOf(std::string_view s) {
    return UpperCase(s);
}

// The peer of a fill: every record scanned, the matches' list texts collected and sorted.
std::vector<std::string> ScanAndSort(const std::vector<QuickHelpRecord>& records, std::string_view scope,
                                     std::string_view prefix) {
    std::vector<std::string> found;
    std::string upperPrefix = UpperOf(prefix);
    for (const QuickHelpRecord& r : records) {
        bool member = r.kind == RecordKind::Function || r.kind == RecordKind::Variable;
        if (scope.empty() ? (member && !r.scope.empty()) : r.scope != scope) continue;
        if (UpperOf(r.name.substr(0, upperPrefix.size())) != upperPrefix) continue;
        found.push_back(r.kind == RecordKind::Function ? (r.scope.empty() ? r.name : r.scope + "::" + r.name) + r.detail
                                                       : r.name);
    }
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char x, char y) { return upper(x) < upper(y); });
    });
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : QUIL_BENCH_WIN32_FILE;
    std::string bytes, error;
    if (!quil::classtree::ReadFileBytes(path, bytes, error)) {
        std::fprintf(stderr, "bench_quick_help: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("quick-help file %s: %zu bytes\n", path.c_str(), bytes.size());

    // Building: from the file, as quick help does when the file is chosen.
    QuickHelpIndex win32;
    win32.SetFile(path);
    double build = MedianMs(7, [&] {
        if (!win32.BuildIndex()) std::fprintf(stderr, "%s\n", win32.LastError().c_str());
    });
    std::vector<QuickHelpRecord> records;
    double peerBuild = MedianMs(7, [&] {
        std::string b, e;
        quil::classtree::ReadFileBytes(path, b, e);
        records = ReadQuickHelpText(b).records;
        std::vector<std::string> names;
        names.reserve(records.size());
        for (const QuickHelpRecord& r : records) names.push_back(r.name);
        std::sort(names.begin(), names.end());
    });
    std::printf("%-44s %9.2f ms   (%zu global and %zu member entries)\n", "build the index from the file", build,
                win32.GlobalCount(), win32.MemberCount());
    std::printf("%-44s %9.2f ms\n", "  peer: read, parse and sort the names", peerBuild);

    // A class with 500 members beside the Win32 records.
    std::vector<QuickHelpRecord> big = records;
    big.push_back({RecordKind::Class, "", "CBigForm", "class", "QuilDialog"});
    for (int i = 0; i < 500; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Member%03d", (i * 7919) % 500);
        big.push_back({RecordKind::Function, "CBigForm", name, "int", "(int first, const char* second)"});
    }
    QuickHelpIndex bigIndex;
    bigIndex.BuildIndexFromText(WriteQuickHelpText(big));

    struct Fill { const char* what; const QuickHelpIndex* index; const char* key; const char* scope; const char* prefix; };
    const Fill fills[] = {
        {"member list, class of 500 (\"CBigForm::\")", &bigIndex, "CBigForm::", "CBigForm", ""},
        {"global list, whole Win32 index (\"\")", &win32, "", "", ""},
        {"global list, two letters (\"Cr\")", &win32, "Cr", "", "Cr"},
        {"member list, interface (\"IDispatch::\")", &win32, "IDispatch::", "IDispatch", ""},
    };
    for (const Fill& f : fills) {
        std::size_t count = 0;
        double fill = MedianMs(21, [&] {
            Sink sink;
            count = f.index->FillList(f.key, sink).added;
        });
        std::size_t peerCount = 0;
        double peer = MedianMs(21, [&] { peerCount = ScanAndSort(f.index == &bigIndex ? big : records, f.scope, f.prefix).size(); });
        std::printf("%-44s %9.3f ms   (%zu entries)\n", f.what, fill, count);
        std::printf("%-44s %9.3f ms   (%zu entries)\n", "  peer: scan every record and sort", peer, peerCount);
    }
    std::printf("goal: the list within 50 ms of the keystroke\n");
    return 0;
}
