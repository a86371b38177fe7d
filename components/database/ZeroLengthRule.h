// Whether a table's definition forbids the empty text in a column. SQLite keeps no "allow
// zero length" flag: a column forbids it by a CHECK constraint such as
// CHECK (length(Name) > 0) or CHECK (Name <> ''), in the column or in the table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quil::database {

// The CHECK constraints of one table's definition, read once for all of its columns.
class ZeroLengthRule {
public:
    explicit ZeroLengthRule(std::string_view createStatement);
    bool Forbids(std::string_view column) const;

private:
    std::vector<std::string> checks_;  // normalized
};

inline bool ForbidsZeroLength(std::string_view createStatement, std::string_view column) {
    return ZeroLengthRule(createStatement).Forbids(column);
}

}  // namespace quil::database
