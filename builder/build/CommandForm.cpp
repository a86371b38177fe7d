/*
 * Builds tool command lines from the configuration's forms. ExpandForm replaces "$(Name)"
 * placeholders with values, QuoteArgument quotes one argument the way a Unix shell or the Windows
 * argument rules read it, and ExpandOptions applies both to each item of a list and joins the
 * results with spaces.
 */
#include "CommandForm.h"

#include <algorithm>

namespace quil::builder {
namespace {

// Characters a shell takes literally, so a word made only of them needs no quotes.
bool PlainForShell(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("_./:=+,@%-").find(c) != std::string_view::npos;
}

}  // namespace

std::string QuoteArgument(std::string_view text, ToolHost host) {
    if (host == ToolHost::Unix) {
        // An empty text is quoted as '' so that it stays one argument instead of disappearing.
        if (!text.empty() && std::all_of(text.begin(), text.end(), PlainForShell)) return std::string(text);
        std::string quoted = "'";
        for (const char c : text) {
            // Inside single quotes a quote cannot be escaped, so it closes the quotes, adds an
            // escaped quote and reopens them: it's becomes 'it'\''s'.
            if (c == '\'') quoted += "'\\''";
            else quoted += c;
        }
        return quoted + "'";
    }
    // Only text holding a space, tab or double quote is quoted; empty text becomes "".
    if (!text.empty() && text.find_first_of(" \t\"") == std::string_view::npos) return std::string(text);
    // Backslashes are literal except before a quote: there they are doubled, and so are the
    // ones before the closing quote.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + "\"";
}

// A "$(" without a closing ")" ends the scan and is copied as it is; replaced values are not
// scanned again. For example, "-I$(Dir)" with Dir=inc gives "-Iinc".
std::string ExpandForm(std::string_view form, const std::map<std::string, std::string>& values) {
    std::string out;
    std::size_t at = 0;
    while (at < form.size()) {
        const std::size_t open = form.find("$(", at);
        if (open == std::string_view::npos) break;
        const std::size_t close = form.find(')', open + 2);
        if (close == std::string_view::npos) break;
        out.append(form.substr(at, open - at));
        const auto value = values.find(std::string(form.substr(open + 2, close - open - 2)));
        if (value != values.end()) out += value->second;
        else out.append(form.substr(open, close + 1 - open));
        at = close + 1;
    }
    out.append(form.substr(at));
    return out;
}

std::string ExpandOptions(std::string_view optionForm, std::string_view placeholder,
                          const std::vector<std::string>& items, ToolHost host) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += ' ';
        // Each item is expanded and then quoted on its own, so an item with a space stays one
        // argument; an empty list gives an empty string.
        out += QuoteArgument(ExpandForm(optionForm, {{std::string(placeholder), item}}), host);
    }
    return out;
}

}  // namespace quil::builder
