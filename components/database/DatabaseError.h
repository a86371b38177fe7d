// The one exception of the database layer. Its text is written for the person using the
// program: it names the file, table or driver concerned and carries the engine's own words.
#pragma once

#include <stdexcept>
#include <string>

namespace quil::database {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quil::database
