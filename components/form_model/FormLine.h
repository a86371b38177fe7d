// One line of a form description as the designer keeps it: exactly the bytes it was read
// with (so that an untouched form saves back byte for byte), split into the statement and
// the separators the runtime's reader skips around it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

struct FormLine {
    std::string indent;  // bytes of 0x20 or less before the statement (after the previous line end)
    std::string text;    // the statement
    std::string ending;  // the carriage return and the line feeds, NULs and blank lines after
                         // it; empty for a last line that has none
    bool operator==(const FormLine&) const = default;
};

enum class LineForm : std::uint8_t { Property, Keyword };

// A statement split as the runtime's reader splits it: a property line at its first "="
// (key without trailing blanks, value from its first byte above 0x20), any other line at
// its first space (keyword, argument from its first byte above 0x20). The statement ends
// at a NUL, as the reader's copy does.
struct Statement {
    LineForm form = LineForm::Keyword;
    std::string_view key;    // property key or keyword
    std::string_view value;  // property value or keyword argument
    bool hasArgument = false;  // keyword lines: whether a space was found
};

Statement SplitStatement(std::string_view text);

// The leading decimal integer of a value, read as the runtime reads it (a 32-bit word:
// "4294967295" gives -1). Text without digits gives 0.
std::int32_t LeadingInteger(std::string_view value);
// Whether the whole text (after leading blanks) is one decimal integer that fits 32 bits.
bool ParseInteger(std::string_view text, std::int32_t& value);

// Comparisons of keys as the runtime makes them: exactly, or ignoring ASCII case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool IsBlankByte(char c);

// The statement of a new property line: "Key= value" ("Key= " when the value is empty).
std::string PropertyText(std::string_view key, std::string_view value);

}  // namespace corvane
