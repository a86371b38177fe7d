/*
 * Test helpers that read fixture files from the folder named by CLASSTREE_FIXTURES, turn a parsed
 * SourceOutline into one text line per class, member and free function so tests can compare
 * tables, and manage a temporary folder of their own. Paths are kept as UTF-8 strings with either
 * slash and are converted to filesystem paths only at each file call, through FromUtf8. Because
 * the temporary folder's name holds a non-ASCII letter, every file call that goes through that
 * conversion is tested with one.
 */
#include "TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CppParser.h"

namespace quil::classtree::test {

// CLASSTREE_FIXTURES comes from the build, and the name is joined to it with a forward slash.
std::string FixturePath(const std::string& name) { return std::string(CLASSTREE_FIXTURES) + "/" + name; }

// Reads in binary so line breaks arrive unchanged; a file that cannot be opened gives an empty
// string.
std::string Fixture(const std::string& name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A class without a body is listed as "definitions" instead of its kind. Bases follow " : " and
// typedef names follow " = ", separated by commas. A member whose body's name line differs from
// its declaration line gets an extra "body" line.
std::vector<std::string> Entries(const SourceOutline& outline) {
    std::vector<std::string> lines;
    for (const ClassEntry& c : outline.classes) {
        std::string line = std::to_string(c.line) + " " +
                           std::string(c.hasBody ? ClassKindName(c.kind) : std::string_view("definitions")) + " " +
                           (c.name.empty() ? std::string("<anonymous>") : c.QualifiedName());
        for (std::size_t i = 0; i < c.bases.size(); ++i) line += (i ? ", " : " : ") + c.bases[i].name;
        for (std::size_t i = 0; i < c.aliases.size(); ++i) line += (i ? ", " : " = ") + c.aliases[i];
        lines.push_back(line);
        const std::string owner = c.QualifiedName() + "::";
        for (const FunctionEntry& f : c.functions) {
            lines.push_back(std::to_string(f.line) + " function " + owner + f.name + " " + f.detail);
            if (f.body.Exists() && f.body.nameLine != f.line)
                lines.push_back(std::to_string(f.body.nameLine) + " body " + owner + f.name);
        }
        for (const VariableEntry& v : c.variables)
            lines.push_back(std::to_string(v.line) + " variable " + owner + v.name + " " + v.type);
    }
    // Free functions come after all classes, prefixed with their scope and "::" only when a scope
    // is set.
    for (const FreeFunction& f : outline.freeFunctions)
        lines.push_back(std::to_string(f.function.line) + " function " + (f.scope.empty() ? "" : f.scope + "::") +
                        f.function.name + " " + f.function.detail);
    return lines;
}

std::vector<std::string> Entries(const std::string& source) { return Entries(ParseCppSource(source)); }

std::vector<std::string> ClassNames(const SourceOutline& outline) {
    std::vector<std::string> names;
    for (const ClassEntry& c : outline.classes) names.push_back(c.QualifiedName());
    return names;
}

namespace {

// Turns backslashes into slashes and builds the path from UTF-8 bytes through u8string, so
// non-ASCII names are read as UTF-8 whatever the platform's narrow encoding.
std::filesystem::path FromUtf8(const std::string& text) {
    std::string normal = text;
    for (char& c : normal)
        if (c == '\\') c = '/';
    return std::filesystem::path(std::u8string(normal.begin(), normal.end()));
}

std::string ToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

// The name joins a steady-clock stamp and a process-wide counter, so two folders made in the same
// tick still differ. The stored path ends with the platform separator, so relative names can be
// appended directly.
TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        FromUtf8("classtree-\xC3\xA9-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
#ifdef _WIN32
    path_ = ToUtf8(folder) + "\\";
#else
    path_ = ToUtf8(folder) + "/";
#endif
}

// Uses the error_code overload so that a failed removal does not throw from the destructor.
TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FromUtf8(path_), ec);
}

// Returns path_ + relative with any backslashes kept as given, which is the form the tests pass to
// the project.
std::string TempFolder::Write(const std::string& relative, std::string_view bytes) const {
    const std::filesystem::path file = FromUtf8(path_ + relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path_ + relative;
}

std::string TempFolder::Read(const std::string& relative) const {
    std::ifstream in(FromUtf8(path_ + relative), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempFolder::Exists(const std::string& relative) const {
    return std::filesystem::exists(FromUtf8(path_ + relative));
}

// Lists only the folder's direct entries, sorted by name, so comparisons do not depend on
// directory order.
std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(FromUtf8(path_)))
        names.push_back(ToUtf8(item.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quil::classtree::test
