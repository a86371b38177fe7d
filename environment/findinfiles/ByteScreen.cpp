#include "ByteScreen.h"

#include <algorithm>
#include <cstring>

namespace findinfiles {
namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

}  // namespace

bool BytesMayHold(std::string_view bytes, const std::wstring& what, bool matchCase) {
    if (what.empty()) return false;
    if (StartsWith(bytes, std::string_view("\xFF\xFE", 2)) || StartsWith(bytes, std::string_view("\xFE\xFF", 2)) ||
        StartsWith(bytes, std::string_view("\0\0\xFE\xFF", 4)))
        return true;
    std::string ascii;
    for (wchar_t c : what) {
        if (c >= 0x80) return true;
        ascii += static_cast<char>(c);
    }
    if (matchCase) return bytes.find(ascii) != std::string_view::npos;

    for (char& c : ascii) c = AsciiLower(c);
    const char lower = ascii[0];
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 32) : lower;
    const size_t length = ascii.size();
    bool beyondAscii = false;
    for (size_t at = 0; at + length <= bytes.size(); ++at) {
        const char c = bytes[at];
        if (static_cast<unsigned char>(c) >= 0x80) beyondAscii = true;
        if (c != lower && c != upper) continue;
        size_t i = 1;
        while (i < length && AsciiLower(bytes[at + i]) == ascii[i]) ++i;
        if (i == length) return true;
    }
    if (beyondAscii) return true;
    // The last few bytes were not looked at for being beyond ASCII.
    const size_t tail = bytes.size() >= length ? bytes.size() - length + 1 : 0;
    return std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(tail), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace findinfiles
