#include "quil/form/FormText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quil::form {
namespace {

// The bytes that end a line or split it: carriage return, NUL, '=' and space.
constexpr auto kSpecialByte = [] {
    std::array<bool, 256> special{};
    special[static_cast<unsigned char>('\r')] = special[0] = true;
    special[static_cast<unsigned char>('=')] = special[static_cast<unsigned char>(' ')] = true;
    return special;
}();

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

LineClass ClassifyKeyword(const char* keyword, const char* argument) {
    if (EqualsNoCase(keyword, "BeginForm")) return LineClass::BeginForm;
    if (EqualsNoCase(keyword, "EndForm")) return LineClass::EndForm;
    if (EqualsNoCase(keyword, "BeginControl")) {
        if (argument && std::strncmp(argument, "Shape!", 6) == 0) return LineClass::None;
        return LineClass::BeginControl;
    }
    if (std::strcmp(keyword, "EndControl") == 0) return LineClass::EndControl;
    if (EqualsNoCase(keyword, "EndFont")) return LineClass::EndFont;
    return LineClass::Other;
}

// Splits the line that starts at start in place into key and value, or keyword and
// argument, in one pass over its bytes. The line's text ends at its carriage return or at
// an earlier NUL; returns the position of the carriage return.
char* SplitLine(char* start, char* end, Line& line) {
    char* equals = nullptr;
    char* space = nullptr;
    char* p = start;
    // Most bytes are none of the four that matter: one table look-up passes over them.
    for (;; ++p) {
        while (!kSpecialByte[static_cast<unsigned char>(*p)]) ++p;
        const char c = *p;
        if (c == '\r' || c == '\0') break;
        if (c == '=') {
            if (!equals) equals = p;
        } else if (!space) {
            space = p;
        }
    }
    char* cr = *p == '\r' ? p : static_cast<char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
    *p = '\0';
    line.key = start;
    if (equals) {
        *equals = '\0';
        char* keyEnd = equals;
        while (keyEnd > start && IsBlank(keyEnd[-1])) --keyEnd;
        *keyEnd = '\0';
        char* value = equals + 1;
        while (value < p && IsBlank(*value)) ++value;
        line.value = value;
        line.kind = LineClass::Property;
        return cr;
    }
    if (space) {
        *space = '\0';
        char* argument = space + 1;
        while (argument < p && IsBlank(*argument)) ++argument;
        line.value = argument;
    }
    line.kind = ClassifyKeyword(line.key, line.value);
    return cr;
}

// A rectangle's far side: a sum beyond the 32-bit range stops at its end, never wraps to
// the other side.
std::int32_t AddClamped(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

bool EqualsNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
        if (!*a) return true;
    }
}

std::int32_t LeadingInteger(const char* value) {
    if (!value) return 0;
    while (*value && IsBlank(*value)) ++value;
    bool negative = false;
    if (*value == '-' || *value == '+') negative = (*value++ == '-');
    std::uint64_t magnitude = 0;
    for (; *value >= '0' && *value <= '9'; ++value) {
        if (magnitude < (std::uint64_t{1} << 40)) magnitude = magnitude * 10 + static_cast<unsigned>(*value - '0');
    }
    // Beyond what a 32-bit word holds the number stops at the end of the signed range;
    // within it, the word's bits are taken as they stand.
    if (!negative && magnitude > UINT32_MAX) return INT32_MAX;
    if (negative && magnitude > std::uint64_t{1} << 31) return INT32_MIN;
    const std::uint32_t word = static_cast<std::uint32_t>(negative ? (~magnitude + 1) : magnitude);
    return static_cast<std::int32_t>(word);
}

void FormText::Parse(const char* text, std::size_t size) {
    // Line positions are 32-bit offsets; no form description comes near that size.
    size = std::min<std::size_t>(size, 0xFFFFFF00u);
    // Our own copy, with a carriage return and a NUL after the text, so that every line
    // (the last one too) ends at a carriage return and splitting never runs off the end.
    // The copy overwrites every byte, so the buffer is not cleared first, and a reader that
    // parses again keeps the buffer it has when the text fits.
    if (!buffer_ || bufferSize_ < size + 2) {
        buffer_.reset(new char[size + 2]);
        bufferSize_ = size + 2;
    }
    if (size) std::memcpy(buffer_.get(), text, size);
    buffer_[size] = '\r';
    buffer_[size + 1] = '\0';
    SplitLines(size);
    BuildBlocks();
}

void FormText::SplitLines(std::size_t textSize) {
    char* const begin = buffer_.get();
    char* const end = begin + textSize + 1;  // one past the final carriage return
    lines_.clear();
    // The exact number of lines up front: one allocation for the line table.
    std::size_t returns = 0;
    for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p))));
         ++p)
        ++returns;
    lines_.reserve(returns + 2);
    lines_.emplace_back();
    char* start = begin;
    while (start < end) {
        Line line;
        char* cr = SplitLine(start, end, line);
        lines_.push_back(StoredLine{static_cast<std::uint32_t>(line.key - begin),
                                    line.value ? static_cast<std::uint32_t>(line.value - begin) : kNoValue,
                                    line.kind});
        start = cr + 1;
        while (start < end && IsBlank(*start)) ++start;
    }
}

void FormText::BuildBlocks() {
    blocks_.clear();
    blocks_.emplace_back();
    hasForm_ = false;
    const int lastLine = LineCount();
    for (int number = 1; number <= lastLine; ++number) {
        const Line line = LineAt(number);
        if (line.kind == LineClass::BeginForm && !hasForm_) {
            hasForm_ = true;
            Block& form = blocks_[0];
            form.kind = line.value ? line.value : "";
            form.firstLine = number;
            form.lastLine = lastLine;
            ScanGeometry(form);
        } else if (line.kind == LineClass::BeginControl && hasForm_) {
            blocks_.back().lastLine = number - 1;
            Block control;
            control.kind = line.value ? line.value : "";
            control.firstLine = number;
            // A description cut off before EndForm still gives its last control the rest
            // of the text.
            control.lastLine = lastLine;
            ScanGeometry(control);
            blocks_.push_back(control);
        } else if (line.kind == LineClass::EndForm && hasForm_) {
            blocks_.back().lastLine = number - 1;
            break;
        }
    }
}

void FormText::ScanGeometry(Block& block) const {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    block.name = nullptr;
    for (int number = block.firstLine + 1; number <= LineCount(); ++number) {
        const Line& line = LineAt(number);
        if (line.kind != LineClass::Property) break;
        if (std::strcmp(line.key, "(Name)") == 0) block.name = line.value;
        else if (std::strcmp(line.key, "(Top)") == 0) top = LeadingInteger(line.value);
        else if (std::strcmp(line.key, "(Left)") == 0) left = LeadingInteger(line.value);
        else if (std::strcmp(line.key, "(Width)") == 0) width = LeadingInteger(line.value);
        else if (std::strcmp(line.key, "(Height)") == 0) height = LeadingInteger(line.value);
        else break;
    }
    block.rect = {left, top, AddClamped(left, width), AddClamped(top, height)};
}

int FormText::FindProperty(int first, int last, const char* key, KeyMatch match) const {
    if (!key) return 0;
    first = std::max(first, 1);
    last = std::min(last, LineCount());
    for (int number = first; number <= last; ++number) {
        const Line& line = LineAt(number);
        if (line.kind != LineClass::Property) continue;
        if (match == KeyMatch::Exact ? std::strcmp(line.key, key) == 0 : EqualsNoCase(line.key, key))
            return number;
    }
    return 0;
}

}  // namespace quil::form
