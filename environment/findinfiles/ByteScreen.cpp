/*
 * Screens a file's raw bytes against an ASCII search text before the file is decoded. BytesMayHold
 * first rules out the cases the bytes cannot decide, then builds a one-byte pattern (lower-cased
 * when the case is ignored) and looks for it with FindBytes. When the case is ignored,
 * AnyBeyondAscii keeps files with high bytes in play.
 */
#include "ByteScreen.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace findinfiles {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Horspool's search over the bytes (most files are read only this far, so it skips ahead
// by the pattern's length where it can); fold compares ASCII letters without their case,
// pattern then being lower case.
bool FindBytes(std::string_view bytes, const std::string& pattern, bool fold) {
    const size_t length = pattern.size();
    if (bytes.size() < length) return false;
    // The pattern "abc" gives a skip of 2 for 'a', 1 for 'b' and 3 for every other byte; with
    // fold, the upper-case bytes get the same skips. The pattern is never empty here.
    std::array<size_t, 256> skip;
    skip.fill(length);
    for (size_t i = 0; i + 1 < length; ++i) {
        const auto c = static_cast<unsigned char>(pattern[i]);
        skip[c] = length - 1 - i;
        if (fold && c >= 'a' && c <= 'z') skip[c - 32] = length - 1 - i;
    }
    const auto same = [fold](char a, char b) { return (fold ? AsciiLower(a) : a) == b; };
    for (size_t at = 0; at + length <= bytes.size();) {
        const char last = bytes[at + length - 1];
        if (same(last, pattern[length - 1])) {
            size_t i = 0;
            while (i + 1 < length && same(bytes[at + i], pattern[i])) ++i;
            if (i + 1 >= length) return true;
        }
        at += skip[static_cast<unsigned char>(last)];
    }
    return false;
}

bool AnyBeyondAscii(std::string_view bytes) {
    size_t i = 0;
    // Eight bytes at a time: any set high bit means a byte of 0x80 or more, and memcpy reads them
    // without needing alignment.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, bytes.data() + i, 8);
        if (eight & 0x8080808080808080ull) return true;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return true;
    return false;
}

}  // namespace

bool BytesMayHold(std::string_view bytes, const std::wstring& what, bool matchCase) {
    if (what.empty()) return false;
    // The UTF-16 marks in either byte order and UTF-32 big-endian; UTF-32 little-endian also
    // starts with FF FE, so the first test covers it.
    if (StartsWith(bytes, std::string_view("\xFF\xFE", 2)) || StartsWith(bytes, std::string_view("\xFE\xFF", 2)) ||
        StartsWith(bytes, std::string_view("\0\0\xFE\xFF", 4)))
        return true;
    std::string pattern;
    for (wchar_t c : what) {
        if (c >= 0x80) return true;
        pattern += matchCase ? static_cast<char>(c) : AsciiLower(static_cast<char>(c));
    }
    return FindBytes(bytes, pattern, !matchCase) || (!matchCase && AnyBeyondAscii(bytes));
}

}  // namespace findinfiles
