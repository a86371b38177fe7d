/*
 * Opens the database the user named for reading, choosing the backend from its text. Text that
 * starts with the ODBC prefix, in any letter case, sends the rest to ODBC. A path ending in .mdb
 * or .accdb becomes an ODBC connection string for the Access driver. Anything else opens as an
 * SQLite file.
 */
#include "UserDatabase.h"

#include <algorithm>
#include <cctype>

#include "OpenDatabase.h"
#include "TextCase.h"

namespace quil::tablemaker {
namespace {


bool IsAccessFile(const std::string& path) {
    const std::string lower = Lower(path);
    auto endsWith = [&](const char* ending) {
        const std::string tail(ending);
        return lower.size() >= tail.size() && lower.compare(lower.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(".mdb") || endsWith(".accdb");
}

}  // namespace

bool IsOdbcSource(const std::string& source) {
    // sizeof counts the terminating NUL, so five characters are taken. A shorter source is
    // compared whole, so "ODBC" alone is not a source.
    return Lower(source.substr(0, sizeof kOdbcPrefix - 1)) == Lower(kOdbcPrefix);
}

std::unique_ptr<database::Database> OpenUserDatabase(const std::string& source) {
    using database::Backend;
    using database::OpenMode;
    if (IsOdbcSource(source))
        return database::OpenDatabase(Backend::Odbc, source.substr(sizeof kOdbcPrefix - 1), OpenMode::ReadOnly);
    // Access files go through the system's Access driver, which reads every Jet version.
    if (IsAccessFile(source)) {
        return database::OpenDatabase(
            Backend::Odbc, "Driver={Microsoft Access Driver (*.mdb, *.accdb)};Dbq=" + database::OdbcBracedValue(source) + ";",
            OpenMode::ReadOnly);
    }
    return database::OpenDatabase(Backend::Sqlite, source, OpenMode::ReadOnly);
}

}  // namespace quil::tablemaker
