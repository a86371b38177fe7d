// The user's database as step 2 names it: an SQLite file, an Access file (through the
// system's ODBC Access driver), or "ODBC;" + a connection string or data source name.
#pragma once

#include <memory>
#include <string>

#include "Database.h"

namespace quil::tablemaker {

inline constexpr char kOdbcPrefix[] = "ODBC;";

// Whether the text names an ODBC source rather than a file.
bool IsOdbcSource(const std::string& source);
// Opens it for reading its structure; throws database::DatabaseError.
std::unique_ptr<database::Database> OpenUserDatabase(const std::string& source);

}  // namespace quil::tablemaker
