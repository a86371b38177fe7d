// Opening a database with the back end the caller names. SQLite is the default: one file
// and nothing to set up. ODBC reaches any data source by DSN or connection string. DAO needs
// the Jet engine registered and is reported as not available where it is not.
#pragma once

#include <memory>
#include <string>

#include "Database.h"

namespace quil::database {

enum class Backend { Sqlite, Odbc, Dao };

enum class OpenMode {
    ReadOnly,
    ReadWrite,     // the file must exist
    CreateIfMissing,
};

// Sqlite and Dao: target is a file path (UTF-8). Odbc: a connection string when it holds an
// "=" ("Driver=SQLite3;Database=x.db"), else the name of a data source.
std::unique_ptr<Database> OpenDatabase(Backend backend, const std::string& target, OpenMode mode = OpenMode::ReadWrite);

std::unique_ptr<Database> OpenSqliteDatabase(const std::string& path, OpenMode mode);
std::unique_ptr<Database> OpenOdbcDatabase(const std::string& connection, OpenMode mode);
std::unique_ptr<Database> OpenDaoDatabase(const std::string& path, OpenMode mode);

// A value for an ODBC connection string: braced, with "}" doubled, so that one holding ";"
// or "=" stays one value.
std::string OdbcBracedValue(const std::string& value);

// Whether this build carries the ODBC back end.
bool OdbcAvailable();
// Whether the Jet engine ("DAO.DBEngine.35") is registered on this computer.
bool DaoEngineRegistered();

}  // namespace quil::database
