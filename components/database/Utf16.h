// UTF-8 and UTF-16 text for the wide-character calls of ODBC.
#pragma once

#include <string>
#include <string_view>

namespace quil::database {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace quil::database
