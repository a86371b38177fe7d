// The portable core speaks UTF-8; the windows and COM speak UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace quil::tablemaker::win {

// Converts in two passes: the first call measures how many UTF-16 units are needed and the second
// fills a string of exactly that size. The length is passed explicitly, so the input needs no
// terminator and the result holds none.
inline std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// Works the same two-pass way in the other direction; an empty input returns early, because the
// measuring call would give 0 for it.
inline std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// The buffer has room for one more character, because GetWindowTextW always writes a terminator;
// the resize then drops that terminator from the string.
inline std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace quil::tablemaker::win
