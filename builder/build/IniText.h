// A private ini file read from its text: "[Section]" lines and "Key=Value" lines, sections
// and keys matched without regard to case, values trimmed, ";" and "#" lines comments.
// Portable, so the build configuration is read the same way everywhere it is tested.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quil::builder {

class IniText {
public:
    IniText() = default;
    explicit IniText(std::string_view text);

    bool Has(std::string_view section, std::string_view key) const;
    std::string Get(std::string_view section, std::string_view key, std::string_view fallback = {}) const;
    bool HasSection(std::string_view section) const;

private:
    std::map<std::string, std::map<std::string, std::string>> sections_;  // lower-case names
};

}  // namespace quil::builder
