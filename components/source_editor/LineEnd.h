// How a line ends in its file. Each line keeps its own ending, so a file with mixed
// endings saves back as it was read, and new lines take the file's first kind.
#pragma once

#include <cstdint>
#include <string_view>

namespace tintpad {

enum class LineEnd : std::uint8_t { None, CrLf, Lf, Cr };

inline std::wstring_view LineEndText(LineEnd end) {
    switch (end) {
    case LineEnd::CrLf: return L"\r\n";
    case LineEnd::Lf: return L"\n";
    case LineEnd::Cr: return L"\r";
    default: return L"";
    }
}

}  // namespace tintpad
