/*
 * Renders any Value as display text by visiting whichever alternative it holds.
 */
#include "Value.h"

#include <charconv>

namespace quil::database {

std::string ToText(const Value& value) {
    struct Visitor {
        std::string operator()(Null) const { return {}; }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        // to_chars with no format argument writes the shortest text that parses back to the same
        // double, such as 0.1 as "0.1".
        std::string operator()(double number) const {
            char text[32];
            auto result = std::to_chars(text, text + sizeof text, number);
            return std::string(text, result.ptr);
        }
        std::string operator()(const std::string& text) const { return text; }
        // The bytes are copied as they are, not hex-encoded.
        std::string operator()(const Blob& bytes) const { return std::string(bytes.begin(), bytes.end()); }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace quil::database
