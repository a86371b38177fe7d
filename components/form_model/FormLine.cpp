/*
 * Splits, compares and reads form statements the way the runtime's reader does, and builds new
 * property lines. SplitStatement cuts the text at a NUL, then at the first "=" or else at the
 * first space, and returns views into the caller's text, which must outlive the Statement.
 * LeadingInteger wraps into a 32-bit word as the reader does, while ParseInteger is the strict
 * check that rejects trailing text and overflow.
 */
#include "FormLine.h"

#include <algorithm>

namespace corvane {
namespace {

// ASCII only: bytes outside A-Z, including those above 0x7F, are compared unchanged.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

// The cast makes bytes above 0x7F non-blank; NUL, tab, every other control byte and the space
// count as blank.
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

Statement SplitStatement(std::string_view text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    Statement statement;
    const std::size_t equals = text.find('=');
    if (equals != std::string_view::npos) {
        std::size_t keyEnd = equals;
        while (keyEnd > 0 && IsBlankByte(text[keyEnd - 1])) --keyEnd;
        std::size_t valueStart = equals + 1;
        while (valueStart < text.size() && IsBlankByte(text[valueStart])) ++valueStart;
        statement.form = LineForm::Property;
        statement.key = text.substr(0, keyEnd);
        statement.value = text.substr(valueStart);
        return statement;
    }
    // A keyword line splits only at a literal space, never at a tab; "BeginControl Control!Button"
    // gives keyword "BeginControl" and argument "Control!Button".
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) {
        statement.key = text;
        return statement;
    }
    std::size_t argument = space + 1;
    while (argument < text.size() && IsBlankByte(text[argument])) ++argument;
    statement.key = text.substr(0, space);
    statement.value = text.substr(argument);
    statement.hasArgument = true;
    return statement;
}

std::int32_t LeadingInteger(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && IsBlankByte(value[i]) && value[i] != '\0') ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    std::uint64_t magnitude = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        if (magnitude < (std::uint64_t{1} << 40)) magnitude = magnitude * 10 + static_cast<unsigned>(value[i] - '0');
    // Negation is two's complement on 64 bits, then truncated: "-1" and "4294967295" both become
    // 0xFFFFFFFF, which reads as -1.
    const auto word = static_cast<std::uint32_t>(negative ? (~magnitude + 1) : magnitude);
    return static_cast<std::int32_t>(word);
}

bool ParseInteger(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Bails out once the magnitude passes 2^32. The exact range is checked after the sign, so
        // "-2147483648" passes and "2147483648" fails.
        if (magnitude > std::int64_t{1} << 32) return false;
    }
    // Text without digits, such as "" or "-", is not an integer.
    if (i == digitsStart) return false;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Trailing spaces and tabs are allowed, anything else is not: "12 " passes, "12px" fails.
    if (i != text.size()) return false;
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

std::string PropertyText(std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + value.size() + 2);
    text.append(key);
    // No space before "=" and one after it, so SplitStatement reads the line back as key and
    // value.
    text.append("= ");
    text.append(value);
    return text;
}

}  // namespace corvane
