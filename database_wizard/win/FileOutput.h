// Writing a generated file whole.
#pragma once

#include <string>

namespace quil::tablemaker::win {

// Writes the bytes as they are, replacing the file; the system's words when that failed,
// else empty.
std::string WriteWholeFile(const std::wstring& path, const std::string& bytes);

}  // namespace quil::tablemaker::win
