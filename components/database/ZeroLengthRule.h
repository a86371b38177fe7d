// Whether a table's definition forbids the empty text in a column. SQLite keeps no "allow
// zero length" flag: a column forbids it by a CHECK constraint such as
// CHECK (length(Name) > 0) or CHECK (Name <> ''), in the column or in the table.
#pragma once

#include <string_view>

namespace quil::database {

bool ForbidsZeroLength(std::string_view createStatement, std::string_view column);

}  // namespace quil::database
