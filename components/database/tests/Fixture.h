// A small database made afresh for each test in a folder of its own: two tables (one with
// spaces, brackets and a quote in its names), a view, the engine's own tables, and the
// field types the wizard cares about.
#pragma once

#include <filesystem>
#include <string>

namespace quil::database::testing {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline constexpr const char* kOrdersTable = "Order [Details]";
inline constexpr const char* kPriceField = "Unit [Price]";
inline constexpr const char* kQuotedField = "Quote\"d";

// Writes the fixture database to path (through the SQLite back end).
void WriteFixture(const std::filesystem::path& path);

// A path as a UTF-8 string for the layer.
std::string Utf8(const std::filesystem::path& path);

// The same file as the ODBC driver sees it: under Wine the driver is a Linux library and
// wants the Unix path.
std::string DriverSidePath(const std::filesystem::path& path);

}  // namespace quil::database::testing
