// A build without an ODBC driver manager.
#include "OpenDatabase.h"

namespace quil::database {

bool OdbcAvailable() { return false; }

std::unique_ptr<Database> OpenOdbcDatabase(const std::string& connection, OpenMode) {
    throw DatabaseError("ODBC is not available in this build, so '" + connection + "' can not be opened.");
}

}  // namespace quil::database
