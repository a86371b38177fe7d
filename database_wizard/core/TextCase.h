// Letter case of names and paths, byte by byte (names compared as the wizard compares them).
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace quil::tablemaker {

inline std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

inline std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace quil::tablemaker
