/*
 * Builds the compiler settings and the list of help files from the configuration's INI text.
 * DefaultCompilerConfig makes command templates from the machine's toolchain facts, and
 * ReadCompilerConfig lays the [Compiler] keys over such a default one key at a time. ReadHelpFiles
 * gathers caption and path pairs from two numbered layouts in turn. HelpFileForWord then picks
 * among those pairs by whether the word is a runtime name.
 */
#include "BuildConfig.h"

#include <algorithm>
#include <cctype>

namespace quil::builder {
namespace {

constexpr std::string_view kSection = "Compiler";

// The runtime's own build uses these; generated code includes the same headers.
constexpr std::string_view kDefines = "-DWINVER=0x0601 -D_WIN32_WINNT=0x0601 -DNOMINMAX -DSTRICT";

// Lowers ASCII letters only, by adding 32 to 'A' through 'Z'; every other byte passes through
// unchanged.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return text;
}

}  // namespace

// Cuts the text at each ';', trims spaces and tabs from both ends of each piece and drops empty
// pieces: " a ; ;b;" gives "a" and "b".
std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const std::size_t end = text.find(';');
        std::string_view item = text.substr(0, end);
        // With no ';' left, the rest is the last item and the text becomes empty, which ends the
        // loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (!item.empty()) items.emplace_back(item);
    }
    return items;
}

// Without Wine the host stays Windows and the tools are g++ and windres by bare name. Under Wine
// the host is Unix and both names take the mingw triple of the program's width, as in
// "x86_64-w64-mingw32-g++-posix" for win64.
CompilerConfig DefaultCompilerConfig(const ToolchainFacts& facts) {
    CompilerConfig config;
    std::string compiler = "g++";
    std::string windres = "windres";
    if (facts.underWine) {
        config.host = ToolHost::Unix;
        const std::string triple = facts.win64 ? "x86_64-w64-mingw32" : "i686-w64-mingw32";
        compiler = triple + "-g++-posix";
        windres = triple + "-windres";
    }
    // The $(...) names are placeholders, filled in when each step is planned.
    config.compile = compiler + " -std=c++20 -g -O1 -Wall " + std::string(kDefines) +
                     " $(IncludeDirs) -MMD -MF $(DepFile) -c $(Source) -o $(Object)";
    config.resource = windres + " $(IncludeDirs) -i $(Script) -o $(ResourceObject)";
    config.link = compiler + " -static -mwindows $(Objects) $(ResourceObject) -o $(Program) $(LibraryDirs) $(Libraries)";
    config.includeDirs = facts.includeDirs;
    config.libraryDirs = facts.libraryDirs;
    config.libraries = {"quilrt", "quilformtext", "ole32",  "oleaut32", "uuid",   "gdi32",
                        "user32", "comctl32",     "comdlg32", "advapi32", "shell32"};
    // The database wrappers before the runtime: a program that uses none of them pulls
    // nothing out of the archive, and one that does finds the database layer and SQLite
    // inside it and ODBC after the system's libraries.
    if (facts.databaseLibrary) {
        config.libraries.insert(config.libraries.begin(), "quildb");
        config.libraries.push_back("odbc32");
    }
    config.origin = "the default";
    return config;
}

CompilerConfig ReadCompilerConfig(const IniText& ini, const CompilerConfig& defaults) {
    CompilerConfig config = defaults;
    auto text = [&](std::string_view key, std::string& value) {
        if (ini.Has(kSection, key)) value = ini.Get(kSection, key);
    };
    auto list = [&](std::string_view key, std::vector<std::string>& value) {
        if (ini.Has(kSection, key)) value = SplitList(ini.Get(kSection, key));
    };
    // Any Host value other than "unix", in any case, selects Windows; in the same way,
    // Dependencies gives None for anything but "gcc".
    if (ini.Has(kSection, "Host")) config.host = Lower(ini.Get(kSection, "Host")) == "unix" ? ToolHost::Unix : ToolHost::Windows;
    text("Compile", config.compile);
    text("Resource", config.resource);
    text("Link", config.link);
    // A list key that is present but empty yields an empty list, which removes the default's
    // items.
    list("IncludeDirs", config.includeDirs);
    list("LibraryDirs", config.libraryDirs);
    list("Libraries", config.libraries);
    text("IncludeOption", config.includeOption);
    text("LibraryDirOption", config.libraryDirOption);
    text("LibraryOption", config.libraryOption);
    text("ObjectExtension", config.objectExtension);
    text("ResourceObjectExtension", config.resourceObjectExtension);
    text("OutputFolder", config.outputFolder);
    if (ini.Has(kSection, "Dependencies"))
        config.dependencies = Lower(ini.Get(kSection, "Dependencies")) == "gcc" ? DependencyStyle::Gcc : DependencyStyle::None;
    // An OutputFolder key left empty falls back to the default's folder.
    if (config.outputFolder.empty()) config.outputFolder = defaults.outputFolder;
    return config;
}

std::vector<HelpFileEntry> ReadHelpFiles(const IniText& ini) {
    std::vector<HelpFileEntry> files;
    // The count is read digit by digit up to the first non-digit and capped at 1000: "12x" gives
    // 12, "99999" gives 1000, and a missing count gives no entries.
    const std::string count = ini.Get("Help", "Count", "0");
    int n = 0;
    for (const char c : count) {
        if (c < '0' || c > '9') break;
        n = std::min(n * 10 + (c - '0'), 1000);
    }
    for (int i = 1; i <= n; ++i) {
        HelpFileEntry entry{ini.Get("Help", "Caption" + std::to_string(i)), ini.Get("Help", "File" + std::to_string(i))};
        // An empty path skips its number without ending the loop; an entry without a caption shows
        // its path instead.
        if (entry.path.empty()) continue;
        if (entry.caption.empty()) entry.caption = entry.path;
        files.push_back(entry);
    }
    // The configuration wizard lists them as [Help Files] Category1/FileName1 ..., numbered
    // without a count: read until the first number with no file.
    for (int i = 1; i <= 1000 && ini.HasSection("Help Files"); ++i) {
        const std::string number = std::to_string(i);
        // A FileName key that is present but empty is skipped; only a missing one ends the list.
        if (!ini.Has("Help Files", "FileName" + number)) break;
        HelpFileEntry entry{ini.Get("Help Files", "Category" + number), ini.Get("Help Files", "FileName" + number)};
        if (entry.path.empty()) continue;
        if (entry.caption.empty()) entry.caption = entry.path;
        files.push_back(entry);
    }
    return files;
}

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Leading colons and spaces are dropped first, so "::quil::Form" matches through "quil::". The
// "Quil" prefix is case-sensitive, and "quilx" matches neither test.
bool IsRuntimeName(std::string_view word) {
    while (!word.empty() && (word.front() == ':' || word.front() == ' ')) word.remove_prefix(1);
    if (word.substr(0, 4) == "Quil") return true;
    return word == "quil" || word.substr(0, 6) == "quil::";
}

std::string HelpFileForWord(const std::vector<HelpFileEntry>& files, std::string_view word) {
    const bool runtime = IsRuntimeName(word);
    for (const HelpFileEntry& entry : files) {
        const bool reference = EqualsNoCase(entry.caption, "Quillon Library Reference") ||
                               EqualsNoCase(FileNameOf(entry.path), kRuntimeReferenceFile);
        const bool win32 = EqualsNoCase(entry.caption, "Win32 Help");
        // The first entry in list order that fits wins. For a non-runtime word, an entry fits only
        // when it is captioned "Win32 Help" and is not also the reference; with no fitting entry
        // the result is an empty path.
        if (runtime ? reference : win32 && !reference) return entry.path;
    }
    return "";
}

}  // namespace quil::builder
