/*
 * Parses ini text once into a map of lower-cased sections, each holding lower-cased keys and their
 * trimmed values, and answers lookups by lower-casing the names it is given.
 */
#include "IniText.h"

#include <algorithm>

namespace quil::builder {
namespace {

// Only ASCII capitals are changed; all other bytes, including UTF-8, pass through as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

IniText::IniText(std::string_view text) {
    // A UTF-8 byte-order mark written by an editor is not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Comment marks count only at a line's start, so a ';' inside a value is kept; keys before
        // any section header go under the empty section name.
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // "[ Tools ]" becomes "tools"; a header with no ']' takes the rest of the line as its
            // name.
            section = Lower(Trim(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1)));
            // Creates the section even when it has no keys, so HasSection finds it; a repeated
            // header adds to the same section.
            sections_[section];
            continue;
        }
        // The split is at the first '=', so a value may itself hold '='; a line with none is
        // ignored.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key = Lower(Trim(line.substr(0, equals)));
        auto& values = sections_[section];
        // The first of two equal keys counts, as GetPrivateProfileString reads them.
        if (!values.count(key)) values[key] = std::string(Trim(line.substr(equals + 1)));
    }
}

bool IniText::HasSection(std::string_view section) const { return sections_.count(Lower(section)) > 0; }

bool IniText::Has(std::string_view section, std::string_view key) const {
    const auto found = sections_.find(Lower(section));
    return found != sections_.end() && found->second.count(Lower(key)) > 0;
}

// The fallback is used only when the section or the key is absent; a key present with an empty
// value gives an empty string.
std::string IniText::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
    const auto found = sections_.find(Lower(section));
    if (found == sections_.end()) return std::string(fallback);
    const auto value = found->second.find(Lower(key));
    return value == found->second.end() ? std::string(fallback) : value->second;
}

}  // namespace quil::builder
