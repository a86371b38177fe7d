// The DAO type of a column from the type its table declares, for engines that keep only a
// declared name (SQLite) and for drivers whose own type codes say too little (a BOOLEAN
// column that an ODBC driver reports as a small integer).
#pragma once

#include <string_view>

#include "DaoTypes.h"

namespace quil::database {

struct DeclaredType {
    DaoFieldType type;
    long size;  // the length in parentheses for text and binary types, else 0
    bool autoIncrementName;  // COUNTER, AUTOINCREMENT, SERIAL, IDENTITY
    bool knownName = true;   // false when only SQLite's affinity rules placed it
};

// Known names first (BOOLEAN, CURRENCY, DATE, MEMO, GUID, ...), then SQLite's affinity
// rules: INT, then CHAR/CLOB/TEXT, then BLOB (or nothing declared: text), then REAL/FLOA/DOUB,
// then the rest as numbers.
DeclaredType DaoTypeOfDeclaredName(std::string_view declared);

}  // namespace quil::database
