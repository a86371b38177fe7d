// quilparse: runs the class-tree parser over files or folders and prints what it found,
// one line per class and member: file, line, kind, scope, name (tab-separated; the
// kinds are described in OutlineDump.h).
//
//   quilparse [--detail] [--stats] PATH...
//
// Folders are walked recursively for .h .hpp .hxx .c .cpp .cxx .cc files. --detail adds a
// sixth column: a function's parameter list, a variable's type, a class's bases.
// --stats prints the number of files, classes and members and the time taken to stderr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CppParser.h"
#include "FileSeam.h"
#include "OutlineDump.h"

namespace fs = std::filesystem;
using namespace quil::classtree;

namespace {

bool IsSourceFile(const fs::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".h" || ext == ".hpp" || ext == ".hxx" || ext == ".c" || ext == ".cpp" || ext == ".cxx" ||
           ext == ".cc";
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

struct Totals {
    std::size_t files = 0, classes = 0, members = 0, failures = 0;
};

void Flush(std::string& out) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
}

void ParseOne(const fs::path& path, DumpDetail detail, std::string& out, Totals& totals) {
    const std::string name = Utf8(path);
    std::string bytes, error;
    if (!ReadFileBytes(name, bytes, error)) {
        std::fprintf(stderr, "quilparse: %s\n", error.c_str());
        ++totals.failures;
        return;
    }
    ++totals.files;
    const SourceOutline outline = ParseCppSource(SourceTextFromBytes(std::move(bytes)));
    totals.classes += outline.classes.size();
    for (const ClassEntry& c : outline.classes) totals.members += c.functions.size() + c.variables.size();
    AppendOutlineDump(out, name, outline, detail);
    if (out.size() > (1 << 20)) Flush(out);
}

}  // namespace

int main(int argc, char** argv) {
    DumpDetail detail = DumpDetail::Without;
    bool stats = false;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--detail") detail = DumpDetail::With;
        else if (arg == "--stats") stats = true;
        else if (arg == "--help" || arg == "-h") {
            std::fprintf(stdout, "usage: quilparse [--detail] [--stats] PATH...\n");
            return 0;
        } else paths.emplace_back(arg);
    }
    if (paths.empty()) {
        std::fprintf(stderr, "usage: quilparse [--detail] [--stats] PATH...\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::string out;
    Totals totals;
    for (const fs::path& path : paths) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> files;
            for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
                 !ec && it != end; it.increment(ec))
                if (it->is_regular_file(ec) && IsSourceFile(it->path())) files.push_back(it->path());
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) ParseOne(file, detail, out, totals);
        } else {
            ParseOne(path, detail, out, totals);
        }
    }
    Flush(out);
    if (stats) {
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "%zu files, %zu classes, %zu members, %.1f ms\n", totals.files, totals.classes,
                     totals.members, ms);
    }
    return totals.failures ? 1 : 0;
}
