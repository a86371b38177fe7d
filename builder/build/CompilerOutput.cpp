/*
 * Reads compiler output back into paths and source places. ReadDependencyFile tokenises the make
 * rules written by gcc into prerequisite paths, dropping each target. RecogniseLocation strips the
 * line ending and tries the gcc form and then the MSVC form; both use ReadNumber for line and
 * column and ReadSeverity for the word and message after the place.
 */
#include "CompilerOutput.h"

#include <algorithm>
#include <set>

namespace quil::builder {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Only spaces and tabs count as blank here.
std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

// Reads digits at text[at...]; the number (capped) and where they end.
bool ReadNumber(std::string_view text, std::size_t& at, int& number) {
    // Once the value reaches 100000000, further digits are still consumed but no longer added, so
    // the int cannot overflow; the result is false when there is no digit at all.
    const std::size_t start = at;
    number = 0;
    while (at < text.size() && IsDigit(text[at])) {
        if (number < 100000000) number = number * 10 + (text[at] - '0');
        ++at;
    }
    return at > start;
}

// "error: x" / "fatal error: x" / "warning: x" / "note: x" after a location.
bool ReadSeverity(std::string_view rest, Severity& severity, std::string& message) {
    // The text between the word and its colon may hold only spaces, capitals and digits: "error:
    // x" has none, "error C2065: x" passes, and "errors: x" fails on its lower-case s.
    rest = TrimLeft(rest);
    struct Word {
        std::string_view text;
        Severity severity;
    };
    static constexpr Word kWords[] = {{"fatal error", Severity::Error}, {"error", Severity::Error},
                                      {"warning", Severity::Warning}, {"note", Severity::Note}};
    for (const Word& word : kWords) {
        if (rest.substr(0, word.text.size()) != word.text) continue;
        std::string_view after = rest.substr(word.text.size());
        // MSVC puts the error's code between the word and its colon: "error C2065: ...".
        const std::size_t colon = after.find(':');
        if (colon == std::string_view::npos) return false;
        const std::string_view code = after.substr(0, colon);
        if (!std::all_of(code.begin(), code.end(), [](char c) { return c == ' ' || (c >= 'A' && c <= 'Z') || IsDigit(c); }))
            return false;
        severity = word.severity;
        message = std::string(TrimLeft(after.substr(colon + 1)));
        return true;
    }
    return false;
}

std::optional<SourceLocation> GccLocation(std::string_view line) {
    // "In file included from a.h:3," and its continuation lines "from b.h:4:" name places too.
    bool included = false;
    std::string_view text = TrimLeft(line);
    for (const std::string_view lead : {std::string_view("In file included from "), std::string_view("from ")}) {
        if (text.substr(0, lead.size()) == lead) {
            text.remove_prefix(lead.size());
            included = true;
            break;
        }
    }
    // A drive letter's colon is not the one before the line number.
    std::size_t search = text.size() > 2 && text[1] == ':' && (text[2] == '\\' || text[2] == '/') ? 2 : 0;
    for (;;) {
        const std::size_t colon = text.find(':', search);
        if (colon == std::string_view::npos || colon == 0) return std::nullopt;
        std::size_t at = colon + 1;
        int number = 0;
        if (!ReadNumber(text, at, number) || at >= text.size() || (text[at] != ':' && text[at] != ',')) {
            search = colon + 1;
            continue;
        }
        SourceLocation location;
        location.file = std::string(text.substr(0, colon));
        location.line = number;
        // An include line ends here with the default Note severity and no message, so RunBuild
        // neither counts it nor keeps it.
        if (included) return location;
        // A comma after the line number is accepted only on include lines.
        if (text[at] != ':') return std::nullopt;
        ++at;
        std::size_t columnEnd = at;
        int column = 0;
        // The column is optional: in "a.cpp:12: error: x" no digit follows, so the column stays 0
        // and the severity is read just after the line number.
        if (ReadNumber(text, columnEnd, column) && columnEnd < text.size() && text[columnEnd] == ':') {
            location.column = column;
            at = columnEnd + 1;
        }
        // A place with no recognised severity word after it is not taken as a location.
        if (!ReadSeverity(text.substr(at), location.severity, location.message)) return std::nullopt;
        return location;
    }
}

std::optional<SourceLocation> MsvcLocation(std::string_view line) {
    const std::string_view text = TrimLeft(line);
    // Every '(' is tried as the start of "(line)" or "(line,column)"; one at index 0 is skipped
    // because it would leave the file name empty.
    for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
        if (open == 0) continue;
        std::size_t at = open + 1;
        SourceLocation location;
        if (!ReadNumber(text, at, location.line)) continue;
        if (at < text.size() && text[at] == ',') {
            ++at;
            if (!ReadNumber(text, at, location.column)) continue;
        }
        if (at >= text.size() || text[at] != ')') continue;
        std::string_view rest = TrimLeft(text.substr(at + 1));
        if (rest.empty() || rest.front() != ':') continue;
        if (!ReadSeverity(rest.substr(1), location.severity, location.message)) continue;
        // The file is everything before the '(' once leading blanks are trimmed.
        location.file = std::string(text.substr(0, open));
        return location;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> ReadDependencyFile(std::string_view text) {
    std::vector<std::string> paths;
    std::set<std::string> seen;
    // Set again at each unescaped newline, but not at a continued line, so prerequisites spread
    // over several lines stay prerequisites.
    bool inTarget = true;  // each rule starts with its target, which is no prerequisite
    std::string token;
    auto finish = [&] {
        // The seen set keeps each path once across all rules, so the empty rule -MP writes for a
        // header, whose target is that header, adds nothing new.
        if (!token.empty() && !inTarget && seen.insert(token).second) paths.push_back(token);
        token.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash before LF or CRLF continues the line and ends the current token.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == '\n' || (next == '\r' && i + 2 < text.size() && text[i + 2] == '\n')) {
                finish();  // a continued line
                i += next == '\n' ? 1 : 2;
                continue;
            }
            if (next == ' ' || next == '#' || next == '\\') {
                token += next;
                ++i;
                continue;
            }
        }
        if (c == '$' && i + 1 < text.size() && text[i + 1] == '$') {
            token += '$';
            ++i;
            continue;
        }
        if (c == '\n') {
            finish();
            inTarget = true;
            continue;
        }
        // A CR that does not belong to a continuation counts as a blank.
        if (c == ' ' || c == '\t' || c == '\r') {
            finish();
            continue;
        }
        // The target ends at a colon followed by a blank or the line's end (not a drive's).
        if (inTarget && c == ':' && (i + 1 >= text.size() || text[i + 1] == ' ' || text[i + 1] == '\t' ||
                                     text[i + 1] == '\n' || text[i + 1] == '\r')) {
            // The target's text is dropped, not reported.
            token.clear();
            inTarget = false;
            continue;
        }
        token += c;
    }
    // Flushes a last path that has no newline after it.
    finish();
    return paths;
}

std::optional<SourceLocation> RecogniseLocation(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (auto location = GccLocation(line)) return location;
    return MsvcLocation(line);
}

}  // namespace quil::builder
