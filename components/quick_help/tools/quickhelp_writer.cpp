// quickhelp_writer: writes a quick-help file from C and C++ headers.
//
//   quickhelp_writer [--wide] [--base FOLDER] OUTPUT HEADER...
//   quickhelp_writer --join OUTPUT QUICKHELPFILE...
//
// Header names are taken relative to FOLDER when one is given. --join writes one file with
// the records of several quick-help files (a quick-help index reads one file). With --wide a generic Windows
// name (MessageBox) stands for the "W" variant, otherwise for the "A" one. The file is
// replaced in one step, so a failed run leaves the previous file as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "CppParser.h"
#include "FileSeam.h"
#include "HeaderScanner.h"
#include "QuickHelpFile.h"

using namespace quil::quickhelp;

namespace {

// Reads a quick-help file strictly: a damaged part must not go into the joined file.
bool ReadRecords(const std::string& path, std::vector<QuickHelpRecord>& records) {
    std::string bytes, error;
    if (!quil::classtree::ReadFileBytes(path, bytes, error)) {
        std::fprintf(stderr, "quickhelp_writer: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }
    QuickHelpReadResult read = ReadQuickHelpText(bytes);
    if (!read.ok) {
        std::fprintf(stderr, "quickhelp_writer: %s: %s\n", path.c_str(), read.error.c_str());
        return false;
    }
    records.insert(records.end(), std::make_move_iterator(read.records.begin()), std::make_move_iterator(read.records.end()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CharacterSet set = CharacterSet::Ansi;
    bool join = false;
    std::string base;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--wide") {
            set = CharacterSet::Wide;
        } else if (arg == "--join") {
            join = true;
        } else if (arg == "--base" && i + 1 < argc) {
            base = argv[++i];
            if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: quickhelp_writer [--wide] [--base FOLDER] OUTPUT HEADER...\n"
                     "       quickhelp_writer --join OUTPUT QUICKHELPFILE...\n");
        return 2;
    }
    std::vector<QuickHelpRecord> records;
    for (std::size_t i = 1; join && i < args.size(); ++i)
        if (!ReadRecords(args[i], records)) return 1;
    for (std::size_t i = 1; !join && i < args.size(); ++i) {
        std::string path = base + args[i];
        std::string bytes, error;
        if (!quil::classtree::ReadFileBytes(path, bytes, error)) {
            std::fprintf(stderr, "quickhelp_writer: %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::vector<QuickHelpRecord> found =
            ExtractQuickHelp(quil::classtree::SourceTextFromBytes(std::move(bytes)), set);
        records.insert(records.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    records = WithoutRepeats(std::move(records));
    std::size_t counts[4] = {};
    for (const QuickHelpRecord& r : records) ++counts[static_cast<int>(r.kind)];
    std::string error;
    if (!quil::classtree::ReplaceFileAtomically(args[0], WriteQuickHelpText(records), quil::classtree::Backup::None,
                                                error)) {
        std::fprintf(stderr, "quickhelp_writer: %s: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %zu classes, %zu aliases, %zu functions, %zu variables\n", args[0].c_str(), counts[0],
                counts[1], counts[2], counts[3]);
    return 0;
}
