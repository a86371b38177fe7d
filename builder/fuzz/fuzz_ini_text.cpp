// libFuzzer target: any bytes as a private ini file. Every section and key the text names
// is looked up, in its own case and in upper case: a key that is there reads the same both
// ways, and one that is not gives the fallback.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "IniText.h"

using quil::builder::IniText;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return upper;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const IniText ini(text);
    // Names as the text spells them: what lies between the marks that split lines.
    std::vector<std::string_view> names{std::string_view()};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '[' || text[i] == ']' || text[i] == '=' || text[i] == '\n') {
            if (i > start && names.size() < 64) names.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    for (std::string_view section : names) {
        Check(ini.HasSection(section) == ini.HasSection(Upper(section)));
        for (std::string_view key : names) {
            const bool has = ini.Has(section, key);
            Check(has == ini.Has(Upper(section), Upper(key)));
            const std::string value = ini.Get(section, key, "\x01");
            Check(has ? value == ini.Get(Upper(section), Upper(key)) : value == "\x01");
            if (has) Check(value.find('\n') == std::string::npos && value.size() <= size);
        }
    }
    return 0;
}
