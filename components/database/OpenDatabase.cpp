#include "OpenDatabase.h"

namespace quil::database {

std::unique_ptr<Database> OpenDatabase(Backend backend, const std::string& target, OpenMode mode) {
    switch (backend) {
    case Backend::Sqlite: return OpenSqliteDatabase(target, mode);
    case Backend::Odbc: return OpenOdbcDatabase(target, mode);
    case Backend::Dao: return OpenDaoDatabase(target, mode);
    }
    throw DatabaseError("Unknown database back end.");
}

std::string OdbcBracedValue(const std::string& value) {
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}') braced += '}';
    }
    return braced + "}";
}

std::unique_ptr<Database> OpenDaoDatabase(const std::string& path, OpenMode) {
    // Jet databases are reached through ODBC (the Access driver) until a DAO back end is
    // written; where Jet is missing that is all there is to say.
    if (!DaoEngineRegistered())
        throw DatabaseError("The Jet database engine (DAO.DBEngine.35) is not available on this computer, so '" + path +
                            "' can not be opened through DAO. Open it through ODBC instead.");
    throw DatabaseError("Opening '" + path + "' through DAO is not available in this version. Open it through ODBC instead.");
}

}  // namespace quil::database
