/*
 * Builds one header's reference entries from the quick-help scanner's records, with repeats
 * dropped. The first pass makes one entry per class record and notes where its declaration starts
 * in the text. The second pass adds each scoped function or variable to the entry for its scope,
 * and creates a "namespace" entry for a scope not seen as a class. Comments come from
 * CommentAbove, which looks for a declaring line at or after a byte offset and joins the "//"
 * lines directly above it. Members are searched from their class's recorded start, so the class
 * pass must run first.
 */
#include "HelpReference.h"

#include <cctype>
#include <map>

#include "HeaderScanner.h"

namespace quil::helpgen {
namespace {

using quickhelp::QuickHelpRecord;
using quickhelp::RecordKind;

// The cast to unsigned char keeps bytes above 127 defined for isalnum.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Splits on '\n' and drops one trailing '\r'. The loop runs while start <= size, so text ending in
// '\n' gives a final empty line and empty text gives one empty line; "a\r\nb\n" gives "a", "b",
// "".
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Whether the line's code (before any "//") names `name` as a word with one of `follow`
// after it (spaces between are allowed).
bool Declares(std::string_view line, std::string_view name, std::string_view follow) {
    const size_t comment = line.find("//");
    const std::string_view code = line.substr(0, comment);
    // Every occurrence is tried, restarting at at + 1. For name "Value", "void SetValue(int
    // value);" fails because 't' precedes it, while "int Value() const;" matches with '(' after
    // it.
    for (size_t at = code.find(name); at != std::string_view::npos; at = code.find(name, at + 1)) {
        if (at > 0 && IsWordCharacter(code[at - 1])) continue;
        size_t after = at + name.size();
        if (after < code.size() && IsWordCharacter(code[after])) continue;
        while (after < code.size() && code[after] == ' ') ++after;
        // An empty follow accepts any whole-word match, even at the line's end. Only spaces, not
        // tabs, are skipped before the follow character.
        if (follow.empty() || (after < code.size() && follow.find(code[after]) != std::string_view::npos)) return true;
    }
    return false;
}

}  // namespace

std::string CommentAbove(std::string_view text, std::string_view name, std::string_view follow, std::size_t from) {
    const std::vector<std::string_view> lines = Lines(text);
    size_t offset = 0, found = lines.size();
    // offset is each line's start, counted as the sum of the earlier lines' sizes plus one per
    // line. Lines starting before from are skipped, even if from falls inside them.
    for (size_t i = 0; i < lines.size(); offset += lines[i].size() + 1, ++i) {
        if (offset < from) continue;
        const std::string_view code = Trim(lines[i]);
        if (code.substr(0, 2) == "//" || code.substr(0, 1) == "#") continue;
        if (Declares(lines[i], name, follow)) {
            found = i;
            break;
        }
    }
    if (found == lines.size()) return "";
    // Walks up over the unbroken run of "//" lines; a blank line ends the run, so a comment
    // separated by one is not attached.
    size_t first = found;
    while (first > 0 && Trim(lines[first - 1]).substr(0, 2) == "//") --first;
    std::string comment;
    for (size_t i = first; i < found; ++i) {
        std::string_view line = Trim(lines[i]).substr(2);
        while (!line.empty() && (line.front() == '/' || line.front() == '!')) line.remove_prefix(1);
        line = Trim(line);
        // Skips empty lines and "---" section marks such as "// --- drawing ---".
        if (line.empty() || line.substr(0, 3) == "---") continue;
        if (!comment.empty()) comment += ' ';
        comment += line;
    }
    return comment;
}

std::vector<ReferenceClass> ReadReference(std::string_view headerName, std::string_view text) {
    const std::vector<QuickHelpRecord> records = quickhelp::WithoutRepeats(quickhelp::ExtractQuickHelp(text));
    std::vector<ReferenceClass> classes;
    // Holds indices, not references, because push_back into classes can reallocate.
    std::map<std::string, size_t> byName;
    std::map<std::string, size_t> starts;  // where each class's declaration begins in the text
    // The returned reference stays valid only until the next entry is appended.
    auto classOf = [&](const std::string& name, const std::string& kind) -> ReferenceClass& {
        auto known = byName.find(name);
        if (known != byName.end()) return classes[known->second];
        byName[name] = classes.size();
        ReferenceClass added{name, kind, "", std::string(headerName), "", {}};
        classes.push_back(added);
        return classes.back();
    };
    for (const QuickHelpRecord& record : records) {
        if (record.kind != RecordKind::Class) continue;
        ReferenceClass& c = classOf(record.name, record.type);
        c.bases = record.detail;
        const std::string keyword = record.type == "interface" ? "struct" : record.type;
        // The follow "{:" passes over a forward declaration like "class QuilGauge;". The second
        // try looks for the bare name.
        c.comment = CommentAbove(text, keyword + " " + record.name, "{:");
        if (c.comment.empty()) c.comment = CommentAbove(text, record.name, "{:");
        const size_t at = text.find(keyword + " " + record.name);
        // The offset is 0 when the keyword and name are not found, so members are then searched
        // from the top.
        starts[record.name] = at == std::string_view::npos ? 0 : at;
    }
    // The file's opening comment, when it names a class, describes that class.
    {
        const std::vector<std::string_view> lines = Lines(text);
        std::string opening;
        // The opening comment is the "//" lines from the first line on, stopping at the first
        // other line, blank ones included.
        for (std::string_view line : lines) {
            const std::string_view code = Trim(line);
            if (code.substr(0, 2) != "//") break;
            if (!opening.empty()) opening += ' ';
            opening += Trim(code.substr(2));
        }
        // Only the text before the first colon is compared with class names. "QuilGauge: a needle
        // over a scale, drawn by the form." gives "a needle over a scale, drawn by the form." It
        // is used only when no comment sits above the class.
        const size_t colon = opening.find(':');
        if (colon != std::string::npos) {
            const std::string named = opening.substr(0, colon);
            auto known = byName.find(named);
            if (known != byName.end() && classes[known->second].comment.empty())
                classes[known->second].comment = std::string(Trim(std::string_view(opening).substr(colon + 1)));
        }
    }
    for (const QuickHelpRecord& record : records) {
        if (record.kind != RecordKind::Function && record.kind != RecordKind::Variable) continue;
        if (record.scope.empty()) continue;  // file-scope functions have no class to stand under
        const bool known = byName.count(record.scope) != 0;
        // byName[record.scope] is evaluated only when the scope is known, so the lookup adds no
        // key.
        ReferenceClass& c = classOf(record.scope, known ? classes[byName[record.scope]].kind : "namespace");
        const size_t from = starts.count(record.scope) ? starts[record.scope] : 0;
        ReferenceMember member;
        member.name = record.name;
        if (record.kind == RecordKind::Function)
            member.declaration = (record.type.empty() ? "" : record.type + " ") + record.name + record.detail;
        else
            member.declaration = record.type + " " + record.name;
        // A variable may be followed by ';', '=', '[' or '{'; m_needle matches on ';'.
        member.comment = CommentAbove(text, record.name, record.kind == RecordKind::Function ? "(" : ";=[{", from);
        c.members.push_back(member);
    }
    return classes;
}

}  // namespace quil::helpgen
