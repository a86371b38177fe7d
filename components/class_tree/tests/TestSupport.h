// Helpers shared by the class-tree tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ClassModel.h"

namespace quil::classtree::test {

// A fixture file's bytes (tests/fixtures/<name>).
std::string Fixture(const std::string& name);
std::string FixturePath(const std::string& name);

// One readable line per entry, for comparing with expected tables:
//   "3 class ns::CWelcome : QuilWindow"     (bases after ":", typedef names after "=")
//   "5 function ns::CWelcome::OnClick (int x)"
//   "9 body ns::CWelcome::OnClick"          (a declared member's definition further down)
//   "6 variable ns::CWelcome::m_count int"
//   "12 function main (int argc)"           (free functions with their namespaces)
std::vector<std::string> Entries(const SourceOutline& outline);
std::vector<std::string> Entries(const std::string& source);

// Only the lines that name a class (for tests about which classes survive).
std::vector<std::string> ClassNames(const SourceOutline& outline);

// A folder of its own under the system's temporary folder, removed afterwards. Its name
// holds a non-ASCII letter, so that every path through the file seam is tested with one.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }  // UTF-8, ends with a separator
    // Writes a file (folders made as needed); relative may use backslashes. Returns its path.
    std::string Write(const std::string& relative, std::string_view bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    std::vector<std::string> Names() const;  // the files directly in the folder

private:
    std::string path_;
};

}  // namespace quil::classtree::test
