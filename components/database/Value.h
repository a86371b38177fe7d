// A value read from or written to a database field. Text is UTF-8 in every back end.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quil::database {

using Blob = std::vector<unsigned char>;
using Null = std::monostate;
using Value = std::variant<Null, std::int64_t, double, std::string, Blob>;
using Row = std::vector<Value>;

inline bool IsNull(const Value& value) { return std::holds_alternative<Null>(value); }

// The value as text, the way a text box shows it: empty for Null, numbers in the shortest
// form that reads back the same, blobs as their bytes.
std::string ToText(const Value& value);

}  // namespace quil::database
