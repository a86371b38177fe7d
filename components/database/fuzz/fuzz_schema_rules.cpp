// libFuzzer target: the rules that read text out of a database file, which may hold
// anything. The first line is a column name, the rest a table's definition and a declared
// type. Nothing may crash, and text made valid once stays the same through UTF-16.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DeclaredTypes.h"
#include "Utf16.h"
#include "ZeroLengthRule.h"

using namespace quil::database;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto newline = text.find('\n');
    const std::string_view column = text.substr(0, newline == std::string_view::npos ? text.size() : newline);
    const std::string_view definition = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    ForbidsZeroLength(definition, column);
    DaoTypeOfDeclaredName(definition);

    const std::string once = Utf16ToUtf8(Utf8ToUtf16(text));
    if (Utf16ToUtf8(Utf8ToUtf16(once)) != once) std::abort();
    return 0;
}
