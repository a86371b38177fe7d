// The environment's texts are wide; the portable components speak UTF-8.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Makes two passes: the first call, with no output buffer, returns the UTF-8 byte count, and the
// second fills a string of exactly that size. Because the length is passed explicitly, no
// terminator is counted or written.
inline std::string ToUtf8(std::wstring_view text) {
    // An empty view returns at once, since a zero length makes the conversion call fail.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

// Makes the same two passes in the other direction, sizing the wide string from the first call's
// character count.
inline std::wstring FromUtf8(std::string_view bytes) {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, text.data(), n);
    return text;
}
