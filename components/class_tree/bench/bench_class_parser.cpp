// Benchmark of the class-tree parser (prints figures; not a test).
//
//   bench_class_parser [FOLDER] [--ctags PROGRAM] [--wine "COMMAND"]
//   bench_class_parser.exe --parse-only FOLDER     (the Windows build, under Wine)
//
// Parses every C/C++ source file under FOLDER (default: the mingw-w64 headers), reading
// each from its file, and runs universal-ctags over the same folder in the same run, told
// about the COM macros with -D so that it sees interfaces and methods too. Prints the time
// of each, the classes and members each found, the share of ctags' classes and members that
// the parser found as well, and what kinds of entries it missed. Last, the time to reparse
// one 5,000-line file, as the editor asks when typing pauses.
//
// With --wine, COMMAND starts the Windows build of this program under Wine (for example
// "scripts/wine-run win64 build/win64/components/class_tree/bench_class_parser.exe"); it
// parses the same tree there and its time is printed beside the native one and ctags'.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CppParser.h"
#include "FileSeam.h"

namespace fs = std::filesystem;
using namespace quil::classtree;
using Clock = std::chrono::steady_clock;

namespace {

// The steady clock is used, so changes to the system time during a run do not distort the figures.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The extension is compared with its case, so files ending in ".H" or ".C" are left out.
bool IsSourceFile(const fs::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".hxx" || ext == ".c" || ext == ".cpp" || ext == ".cxx" ||
           ext == ".cc";
}

// Names compared without the blanks ctags and the parser place differently
// ("operator <=" and "operator<=", "char *" and "char*").
std::string Normalized(std::string_view name) {
    auto isWord = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A blank is dropped at either end or when it touches a non-word character, and kept only
        // between two word characters: "operator <=" becomes "operator<=", while "unsigned int"
        // keeps its blank.
        if (name[i] == ' ' && (i == 0 || i + 1 == name.size() || !isWord(name[i - 1]) || !isWord(name[i + 1])))
            continue;
        out += name[i];
    }
    return out;
}

// The parts are joined with a control byte, so ("a", "bc") and ("ab", "c") give different keys as
// long as no name contains that byte; class keys leave the third part empty.
std::string Key(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string key(a);
    key += '\x1f';
    key += b;
    key += '\x1f';
    key += c;
    return key;
}

// Empty fields are kept: "a\t\tb" gives three parts and an empty line gives one empty part, so
// field positions stay fixed.
std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = line.find(separator, start);
        parts.push_back(line.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
        if (cut == std::string_view::npos) return parts;
        start = cut + 1;
    }
}

struct OurRun {
    std::size_t files = 0, bytes = 0, classes = 0, members = 0;
    double ms = 0;
    std::unordered_map<std::string, int> classNames;   // file, class name (or alias)
    std::unordered_map<std::string, int> memberNames;  // file, class name, member name
};

// The timed loop covers reading and parsing only, and the counting after it is not timed; a file
// that cannot be read gets an empty outline so that outlines[i] still belongs to files[i].
OurRun RunParser(const std::vector<std::string>& files) {
    OurRun run;
    std::vector<SourceOutline> outlines;
    outlines.reserve(files.size());
    const auto start = Clock::now();
    std::string bytes, error;
    for (const std::string& file : files) {
        if (!ReadFileBytes(file, bytes, error)) {
            outlines.emplace_back();
            continue;
        }
        run.bytes += bytes.size();
        outlines.push_back(ParseCppSource(SourceTextFromBytes(std::move(bytes))));
        // After the move the string's contents are unspecified, so it is reset to empty before the
        // next read.
        bytes = std::string();
    }
    run.ms = MillisecondsSince(start);
    run.files = files.size();
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (const ClassEntry& c : outlines[i].classes) {
            ++run.classes;
            // A class with no name adds to the count but gets no key; names are counted with
            // multiplicity so that each ctags entry can use up one occurrence in Compare.
            if (!c.name.empty()) ++run.classNames[Key(files[i], c.name)];
            for (const std::string& alias : c.aliases) ++run.classNames[Key(files[i], alias)];
            for (const FunctionEntry& f : c.functions) {
                // A member declared in its class and defined further down the same file
                // stands in two places, as ctags counts it.
                const int places = f.body.Exists() && f.body.nameLine != f.line ? 2 : 1;
                run.members += static_cast<std::size_t>(places);
                run.memberNames[Key(files[i], c.name, Normalized(f.name))] += places;
            }
            for (const VariableEntry& v : c.variables) {
                ++run.members;
                ++run.memberNames[Key(files[i], c.name, v.name)];
            }
        }
    }
    return run;
}

struct CtagsEntry {
    std::string kind, name, file, scopeKind, scope, typeref;
};

struct CtagsRun {
    bool ok = false;
    std::string version;
    double ms = 0;
    std::vector<CtagsEntry> entries;
};

// The command line goes through the shell, so every -D definition is wrapped in single quotes.
std::string CtagsCommand(const std::string& program, const std::string& folder) {
    static const char* const kDefinitions[] = {
        "MIDL_INTERFACE(x)=struct",
        "DECLARE_INTERFACE(i)=struct i",
        "DECLARE_INTERFACE_(i,b)=struct i : public b",
        "DECLARE_INTERFACE_IID(i,d)=struct i",
        "DECLARE_INTERFACE_IID_(i,b,d)=struct i : public b",
        "STDMETHOD(m)=virtual HRESULT m",
        "STDMETHOD_(t,m)=virtual t m",
        "STDMETHODV(m)=virtual HRESULT m",
        "STDMETHODV_(t,m)=virtual t m",
        "PURE==0",
        "THIS_=",
        "THIS=void",
        "BEGIN_INTERFACE=",
        "END_INTERFACE=",
        "interface=struct",
        "STDMETHODCALLTYPE=",
        "WINAPI=",
        "DECLSPEC_UUID(x)=",
        "DECLSPEC_NOVTABLE=",
        "EXTERN_C=extern \"C\"",
        "CONST_VTBL=",
        "__MINGW_EXTENSION=",
        "__GNU_EXTENSION=",
        "__C89_NAMELESS=",
        "DUMMYUNIONNAME=", "DUMMYUNIONNAME1=", "DUMMYUNIONNAME2=", "DUMMYUNIONNAME3=", "DUMMYUNIONNAME4=",
        "DUMMYUNIONNAME5=", "DUMMYSTRUCTNAME=", "DUMMYSTRUCTNAME1=", "DUMMYSTRUCTNAME2=", "DUMMYSTRUCTNAME3=",
        "__C89_NAMELESSUNIONNAME=", "__C89_NAMELESSUNIONNAME1=", "__C89_NAMELESSUNIONNAME2=",
        "__C89_NAMELESSUNIONNAME3=", "__C89_NAMELESSSTRUCTNAME=", "__C89_NAMELESSSTRUCTNAME1=",
        "__C89_NAMELESSSTRUCTNAME2=",
    };
    // "+p" adds prototypes, so member function declarations inside classes are listed as the
    // parser lists them.
    std::string command = program + " -R --languages=C,C++ --kinds-C++=+p --kinds-C=+p";
    for (const char* d : kDefinitions) {
        command += " -D '";
        for (const char* p = d; *p; ++p) {
            // A single quote inside a definition becomes '\'', which closes the quoting, adds an
            // escaped quote and opens it again.
            if (*p == '\'') command += "'\\''";
            else command += *p;
        }
        command += "'";
    }
    // One tab-separated line per tag with six fields, in the order RunCtags reads them back: kind,
    // name, input file, scope kind, scope and typeref.
    command += " --output-format=xref --_xformat='%{kind}\t%{name}\t%{input}\t%{scopeKind}\t%{scope}\t%{typeref}'";
    // "-f -" writes the tags to standard output, where the pipe reads them; stderr is discarded.
    command += " -f - '" + folder + "' 2>/dev/null";
    return command;
}

CtagsRun RunCtags(const std::string& program, const std::string& folder) {
    CtagsRun run;
    // Only the first line of the version output is kept.
    if (FILE* version = popen((program + " --version 2>/dev/null").c_str(), "r")) {
        char line[256] = {};
        if (std::fgets(line, sizeof line, version)) run.version = line;
        pclose(version);
    }
    while (!run.version.empty() && (run.version.back() == '\n' || run.version.back() == '\r')) run.version.pop_back();
    // Without "Universal Ctags" in that line, as when the program is missing or is another ctags,
    // the run stays not ok with no entries, and main says so.
    if (run.version.find("Universal Ctags") == std::string::npos) return run;

    // The clock starts before popen, so ctags' time includes starting its process.
    const auto start = Clock::now();
    FILE* pipe = popen(CtagsCommand(program, folder).c_str(), "r");
    if (!pipe) return run;
    std::string output;
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    // ok means only that the exit status was 0; tags read from a run that ended otherwise are kept
    // all the same.
    run.ok = pclose(pipe) == 0;
    run.ms = MillisecondsSince(start);
    for (std::string_view rest = output; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto f = Split(line, '\t');
        // Lines with fewer than six fields, such as a trailing empty line, are skipped; a typeref
        // of "-" is stored as empty.
        if (f.size() < 6) continue;
        run.entries.push_back({std::string(f[0]), std::string(f[1]), std::string(f[2]), std::string(f[3]),
                               std::string(f[4]), std::string(f[5] == "-" ? std::string_view() : f[5])});
    }
    return run;
}

bool IsClassKind(std::string_view kind) { return kind == "class" || kind == "struct" || kind == "union"; }

// Compare calls this only for class kinds and for members of kind member, prototype or function,
// so whatever is left is a function definition.
std::string MissKind(const CtagsEntry& e) {
    if (IsClassKind(e.kind)) return e.kind;
    if (e.kind == "member") return "data member";
    if (e.kind == "prototype") return "member function declaration";
    return "member function definition";
}

// ours is taken by value because matching counts it down: each ctags entry uses up one occurrence,
// so a name the parser found once cannot match two ctags entries.
void Compare(const CtagsRun& ctags, OurRun ours, const std::set<std::string>& ourFiles) {
    // ctags names a nameless struct __anon...; its typedef names are what the parser calls it.
    std::unordered_map<std::string, std::vector<std::string>> typedefNames;
    for (const CtagsEntry& e : ctags.entries) {
        if (e.kind != "typedef") continue;
        // A typeref such as "struct:__anon..." names the aggregate after the colon; one with a
        // blank in it, such as a pointer type, is skipped.
        const std::size_t colon = e.typeref.find(':');
        if (colon == std::string::npos || e.typeref.find(' ') != std::string::npos) continue;
        const std::string target = e.typeref.substr(colon + 1);
        // rfind with position 0 is a prefix test: only targets whose name starts with "__anon" are
        // collected.
        if (target.rfind("__anon", 0) == 0) typedefNames[Key(e.file, target)].push_back(e.name);
    }
    // The names the class holding a member may go by.
    auto classOfScope = [&](const std::string& file, const std::string& scope) -> std::vector<std::string> {
        // Splitting "A::B" on ':' leaves empty parts between the two colons, which the next line
        // removes.
        std::vector<std::string_view> parts = Split(scope, ':');
        parts.erase(std::remove(parts.begin(), parts.end(), std::string_view()), parts.end());
        while (!parts.empty()) {
            const std::string part(parts.back());
            // The innermost part with a real name is the owner; a nameless part is looked up by
            // its typedef names instead.
            if (part.rfind("__anon", 0) != 0) return {part};
            const auto it = typedefNames.find(Key(file, part));
            if (it != typedefNames.end()) return it->second;
            parts.pop_back();  // a nameless aggregate: its members belong to the enclosing class
        }
        return {};
    };

    std::size_t classes = 0, classesFound = 0, members = 0, membersFound = 0;
    std::map<std::string, std::size_t> missKinds;
    std::map<std::string, std::size_t> missFiles;
    std::vector<std::string> examples;
    std::size_t missCount = 0;
    for (const CtagsEntry& e : ctags.entries) {
        if (!ourFiles.count(e.file)) continue;
        bool found = false;
        if (IsClassKind(e.kind)) {
            std::vector<std::string> names;
            // A nameless aggregate is counted only when a typedef names it, and then any one of
            // its typedef names may match.
            if (e.name.rfind("__anon", 0) == 0) {
                const auto it = typedefNames.find(Key(e.file, e.name));
                if (it == typedefNames.end()) continue;  // nameless and never named: not in a class tree
                names = it->second;
            } else {
                names.push_back(e.name);
            }
            ++classes;
            for (const std::string& name : names) {
                auto it = ours.classNames.find(Key(e.file, name));
                if (it != ours.classNames.end() && it->second > 0) {
                    --it->second;
                    found = true;
                    break;
                }
            }
            if (found) ++classesFound;
        } else if ((e.kind == "member" || e.kind == "prototype" || e.kind == "function") && IsClassKind(e.scopeKind)) {
            const std::vector<std::string> owners = classOfScope(e.file, e.scope);
            if (owners.empty()) continue;
            ++members;
            for (const std::string& owner : owners) {
                auto it = ours.memberNames.find(Key(e.file, owner, Normalized(e.name)));
                if (it != ours.memberNames.end() && it->second > 0) {
                    --it->second;
                    found = true;
                    ++membersFound;
                    break;
                }
            }
        } else {
            continue;
        }
        if (!found) {
            ++missKinds[MissKind(e)];
            ++missFiles[fs::path(e.file).filename().string()];
            // One miss in eleven is kept as an example, starting with the first, up to 40 in all.
            if (examples.size() < 40 && ++missCount % 11 == 1)
                examples.push_back(e.file + ": " + MissKind(e) + " " + (e.scope.empty() ? "" : e.scope + "::") + e.name);
        }
    }
    // Cut, not rounded: 20943 of 20944 is not 100 %.
    auto percent = [](std::size_t part, std::size_t whole) {
        // With no entries to compare at all, the share is reported as 100.
        return whole ? std::floor(10000.0 * part / whole) / 100.0 : 100.0;
    };
    std::printf("ctags found %zu classes and %zu members in the same files\n", classes, members);
    std::printf("of them the parser found %zu classes (%.2f %%) and %zu members (%.2f %%)\n", classesFound,
                percent(classesFound, classes), membersFound, percent(membersFound, members));
    std::printf("misses by kind:\n");
    for (const auto& [kind, count] : missKinds) std::printf("  %-30s %zu\n", kind.c_str(), count);
    std::vector<std::pair<std::size_t, std::string>> byFile;
    for (const auto& [file, count] : missFiles) byFile.emplace_back(count, file);
    // Sorting in reverse puts the most misses first; ties go by file name in descending order.
    std::sort(byFile.rbegin(), byFile.rend());
    std::printf("files with most misses:");
    for (std::size_t i = 0; i < byFile.size() && i < 8; ++i)
        std::printf(" %s (%zu)", byFile[i].second.c_str(), byFile[i].first);
    std::printf("\nexamples:\n");
    for (const std::string& example : examples) std::printf("  %s\n", example.c_str());
}

// The file nearest to 5,000 lines: a real header as the editor would hand it over.
std::string FileOfAbout5000Lines(const std::vector<std::string>& files, std::string& from) {
    std::string best, bytes, error;
    std::ptrdiff_t bestDistance = -1;
    for (const std::string& file : files) {
        if (!ReadFileBytes(file, bytes, error)) continue;
        // The distance counts newlines from 5,000 either way; on a tie the earlier file in sorted
        // order stays.
        const std::ptrdiff_t distance = std::abs(std::count(bytes.begin(), bytes.end(), '\n') - 5000);
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            from = file;
            // bytes is reused by the next read, so the best text is copied out.
            best = bytes;
        }
    }
    return best;
}

// An implementation file of 5,000 lines: out-of-line member definitions with bodies.
std::string ImplementationFile() {
    std::string text = "#include \"Widget.h\"\n\n";
    // Each round adds one 10-line definition for one of twenty classes, CWidget0 to CWidget19;
    // after the 2-line prologue, 500 rounds give 5,002 lines, the first count not below 5,000.
    for (int i = 0; text.size() < 1 || std::count(text.begin(), text.end(), '\n') < 5000; ++i) {
        const std::string n = std::to_string(i);
        text += "HRESULT CWidget" + std::to_string(i % 20) + "::OnEvent" + n + "(int x, const char* name)\n{\n";
        text += "    int total = x * " + n + ";\n    if (name && *name) {\n        total += Lookup(name);\n    }\n";
        text += "    for (int k = 0; k < total; ++k) { Step(k); }\n    return total > 0 ? S_OK : E_FAIL;\n}\n\n";
    }
    return text;
}

void TimeReparse(const char* what, const std::string& text) {
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::vector<double> times;
    std::size_t entries = 0;
    // An odd count of 41 runs makes times[20] the true median after sorting; the fastest is then
    // the first.
    for (int run = 0; run < 41; ++run) {
        const auto start = Clock::now();
        const SourceOutline outline = ParseCppSource(text);
        times.push_back(MillisecondsSince(start));
        // The text does not change between runs, so the count from the last run stands for all.
        entries = outline.classes.size() + outline.freeFunctions.size();
        for (const ClassEntry& c : outline.classes) entries += c.functions.size() + c.variables.size();
    }
    std::sort(times.begin(), times.end());
    std::printf("reparse of %s (%zu lines, %zu KB, %zu entries): median %.2f ms, fastest %.2f ms\n", what, lines,
                text.size() / 1024, entries, times[times.size() / 2], times.front());
}

// The parser's figures from the Windows build under Wine (its --parse-only line).
bool RunUnderWine(const std::string& command, const std::string& folder, OurRun& run) {
    // A Unix absolute path gets Wine's Z: drive in front: "/usr/x" becomes "Z:/usr/x".
    const std::string windowsFolder = folder.size() > 0 && folder[0] == '/' ? "Z:" + folder : folder;
    FILE* pipe = popen((command + " --parse-only '" + windowsFolder + "' 2>/dev/null").c_str(), "r");
    if (!pipe) return false;
    char line[512];
    bool found = false;
    while (std::fgets(line, sizeof line, pipe)) {
        double ms = 0, bytes = 0;
        std::size_t classes = 0, members = 0;
        // This pattern matches the line that --parse-only prints in main; bytes is read as a
        // double because it is printed with %.0f, and the last matching line wins.
        if (std::sscanf(line, "parsed: %lf ms %lf bytes %zu classes %zu members", &ms, &bytes, &classes, &members) == 4) {
            run.ms = ms;
            run.bytes = static_cast<std::size_t>(bytes);
            run.classes = classes;
            run.members = members;
            found = true;
        }
    }
    pclose(pipe);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    // Any argument that is not an option replaces this default tree, the last one given winning.
    std::string folder = "/usr/share/mingw-w64/include";
    std::string ctagsProgram = "ctags";
    std::string wineCommand;
    bool parseOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // When --ctags or --wine is the last argument, with no value after it, it falls through to
        // the final branch and is taken as the folder.
        if (arg == "--ctags" && i + 1 < argc) ctagsProgram = argv[++i];
        else if (arg == "--wine" && i + 1 < argc) wineCommand = argv[++i];
        else if (arg == "--parse-only") parseOnly = true;
        else folder = arg;
    }
    std::vector<std::string> files;
    std::error_code ec;
    // An error ends the walk without a message; the files found before it are still used.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsSourceFile(it->path())) files.push_back(it->path().string());
    // Sorting gives every run the same file order, which also settles ties in
    // FileOfAbout5000Lines.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no C or C++ files under %s\n", folder.c_str());
        return 1;
    }
    // Both programs read the files from the page cache, not the first one from the disk.
    {
        std::string bytes, error;
        for (const std::string& file : files) ReadFileBytes(file, bytes, error);
    }

    std::printf("tree: %s, %zu files\n\n", folder.c_str(), files.size());
    const OurRun ours = RunParser(files);
    // --parse-only prints just the figures line that RunUnderWine scans for, and skips ctags and
    // the reparse timings.
    if (parseOnly) {
        std::printf("parsed: %.1f ms %.0f bytes %zu classes %zu members\n", ours.ms, static_cast<double>(ours.bytes),
                    ours.classes, ours.members);
        return 0;
    }
    // MB/s is bytes divided by 1,048,576, then by the time in seconds.
    std::printf("class-tree parser : %8.1f ms  %6.1f MB/s  %7zu classes  %8zu members\n", ours.ms,
                ours.bytes / 1048576.0 / (ours.ms / 1000.0), ours.classes, ours.members);
    OurRun underWine;
    const bool wineRan = !wineCommand.empty() && RunUnderWine(wineCommand, folder, underWine);
    if (wineRan)
        std::printf("  same, under Wine: %8.1f ms  %6.1f MB/s  %7zu classes  %8zu members\n", underWine.ms,
                    underWine.bytes / 1048576.0 / (underWine.ms / 1000.0), underWine.classes, underWine.members);
    else if (!wineCommand.empty())
        std::printf("  under Wine: \"%s\" gave no figures\n", wineCommand.c_str());

    const CtagsRun ctags = RunCtags(ctagsProgram, folder);
    if (ctags.version.find("Universal Ctags") == std::string::npos) {
        std::printf("universal-ctags   : not found (\"%s --version\" gave \"%s\"); install universal-ctags\n",
                    ctagsProgram.c_str(), ctags.version.c_str());
    } else {
        std::size_t classes = 0, members = 0;
        for (const CtagsEntry& e : ctags.entries) {
            // These counts cover the whole output, nameless aggregates included, which Compare
            // skips; so they can be higher than Compare's figures.
            if (IsClassKind(e.kind)) ++classes;
            else if ((e.kind == "member" || e.kind == "prototype" || e.kind == "function") && IsClassKind(e.scopeKind))
                ++members;
        }
        // ctags' throughput is computed from the parser's byte count, since ctags reports no byte
        // count of its own.
        std::printf("universal-ctags   : %8.1f ms  %6.1f MB/s  %7zu classes  %8zu members  (%zu tags in all%s)\n",
                    ctags.ms, ours.bytes / 1048576.0 / (ctags.ms / 1000.0), classes, members, ctags.entries.size(),
                    ctags.ok ? "" : ", exit status not 0");
        std::printf("                    %s\n", ctags.version.c_str());
        // Below 100 % the parser took less time than ctags.
        std::printf("parser takes %.1f %% of ctags' time\n", 100.0 * ours.ms / ctags.ms);
        if (wineRan) std::printf("parser under Wine takes %.1f %% of ctags' time\n", 100.0 * underWine.ms / ctags.ms);
        std::printf("\n");
        // The set lets Compare skip tags from files the parser was not given, such as those with
        // extensions IsSourceFile leaves out.
        Compare(ctags, ours, std::set<std::string>(files.begin(), files.end()));
    }

    std::printf("\n");
    std::string from;
    const std::string header = FileOfAbout5000Lines(files, from);
    // When no file could be read, the header timing is skipped and only the generated
    // implementation file is timed.
    if (!header.empty()) TimeReparse(fs::path(from).filename().string().c_str(), header);
    TimeReparse("an implementation file", ImplementationFile());
    return 0;
}
