/*
 * Reads and writes the quick-help text format. The first line is the signature and version. Each
 * later record is one line: a kind letter, then tab-separated fields whose count depends on the
 * letter. A closing "E" record carries the record count, so a file cut short is refused. The
 * writer emits exactly the fields the reader expects and turns control characters into spaces, so
 * no field can split a line.
 */
#include "QuickHelpFile.h"

#include <charconv>

namespace quil::quickhelp {

namespace {

// Splits at every tab and keeps empty fields, so "F\t\tf\tint\t()" gives five fields with an empty
// scope. A line without tabs gives one field, never zero, so the reader may use fields[0] without
// a check.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

char KindLetter(RecordKind kind) {
    switch (kind) {
    case RecordKind::Class: return 'C';
    case RecordKind::Alias: return 'A';
    case RecordKind::Function: return 'F';
    case RecordKind::Variable: return 'V';
    }
    return '?';
}

std::string_view KindWord(char letter) {
    switch (letter) {
    case 'C': return "a class";
    case 'A': return "an alias";
    case 'F': return "a function";
    case 'V': return "a variable";
    }
    return "a";
}

// Counts include the kind letter itself: "E\t12" has two fields and "A\tLPRECT\tRECT" three.
std::size_t FieldCount(char letter) {
    switch (letter) {
    case 'F': return 5;
    case 'C': case 'V': return 4;
    case 'A': return 3;
    }
    return 2;
}

void AppendField(std::string& out, std::string_view field) {
    // Control characters (a NUL from a damaged header among them) never reach the file.
    for (char c : field) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
}

QuickHelpReadResult Fail(std::size_t lineNumber, std::string_view message) {
    QuickHelpReadResult result;
    result.error = "line " + std::to_string(lineNumber) + ": " + std::string(message);
    return result;
}

}  // namespace

QuickHelpReadResult ReadQuickHelpText(std::string_view text) {
    QuickHelpReadResult result;
    std::size_t lineNumber = 0;
    std::size_t position = 0;
    bool signatureSeen = false;
    bool endSeen = false;
    // A last line without a newline is still read. A trailing newline sets position to text.size()
    // and ends the loop without reading an extra empty line.
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        // Accepts files with CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A NUL stops reading at once: the writer never emits one, since AppendField turns it into
        // a space.
        if (line.find('\0') != std::string_view::npos)
            return Fail(lineNumber, "the line holds a NUL byte; the file is damaged");
        // The very first line must be the signature, even when it is empty or a comment. Blank
        // lines and "#" lines are skipped only after it.
        if (!signatureSeen) {
            std::vector<std::string_view> head = SplitFields(line);
            if (head.size() != 2 || head[0] != kQuickHelpSignature)
                return Fail(lineNumber, "not a quick-help file (it must begin with \"QuillonQuickHelp\")");
            int version = 0;
            auto [rest, ec] = std::from_chars(head[1].data(), head[1].data() + head[1].size(), version);
            // rest must reach the end of the field, so "1x" is refused rather than read as 1.
            if (ec != std::errc() || rest != head[1].data() + head[1].size() || version != kQuickHelpVersion)
                return Fail(lineNumber, "version \"" + std::string(head[1]) + "\" is not one this program reads");
            signatureSeen = true;
            continue;
        }
        // Blank and "#" lines are skipped even after the closing record; only further records
        // there are refused.
        if (line.empty() || line.front() == '#') continue;
        if (endSeen) return Fail(lineNumber, "records after the closing record");
        std::vector<std::string_view> fields = SplitFields(line);
        // substr(0, 16) keeps the message short when a long line of other text is read.
        if (fields[0].size() != 1 || std::string_view("CAFVE").find(fields[0][0]) == std::string_view::npos)
            return Fail(lineNumber, "unknown record \"" + std::string(fields[0].substr(0, 16)) + "\"");
        char letter = fields[0][0];
        if (fields.size() != FieldCount(letter))
            return Fail(lineNumber, std::string(letter == 'E' ? "the closing record" : KindWord(letter)) + " record has " +
                                        std::to_string(fields.size()) + " fields, not " +
                                        std::to_string(FieldCount(letter)));
        if (letter == 'E') {
            std::size_t count = 0;
            auto [rest, ec] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), count);
            // The count must equal the records read before it exactly, so a file missing its tail,
            // or holding extra records, fails here.
            if (ec != std::errc() || rest != fields[1].data() + fields[1].size() || count != result.records.size())
                return Fail(lineNumber, "the closing record counts " + std::string(fields[1].substr(0, 20)) +
                                            " records, the file holds " + std::to_string(result.records.size()));
            endSeen = true;
            continue;
        }
        QuickHelpRecord record;
        switch (letter) {
        case 'C':
            record.kind = RecordKind::Class;
            record.name = fields[1];
            record.type = fields[2];
            record.detail = fields[3];
            break;
        case 'A':
            record.kind = RecordKind::Alias;
            record.name = fields[1];
            record.scope = fields[2];
            // The index resolves an alias through this class name, so an alias without one is
            // refused.
            if (record.scope.empty()) return Fail(lineNumber, "an alias record names no class");
            break;
        case 'F':
        case 'V':
            record.kind = letter == 'F' ? RecordKind::Function : RecordKind::Variable;
            record.scope = fields[1];
            record.name = fields[2];
            record.type = fields[3];
            if (letter == 'F') record.detail = fields[4];
            break;
        }
        if (record.name.empty()) return Fail(lineNumber, std::string(KindWord(letter)) + " record without a name");
        // A function's list text is its key followed by this detail, so the detail must open with
        // its parameter list.
        if (record.kind == RecordKind::Function && (record.detail.empty() || record.detail.front() != '('))
            return Fail(lineNumber, "a function record's parameters must begin with \"(\"");
        result.records.push_back(std::move(record));
    }
    // Reached only for empty text: any first line either becomes the signature or fails.
    if (!signatureSeen) return Fail(1, "the file is empty");
    // lineNumber is the last line read, which is where the file stops.
    if (!endSeen) return Fail(lineNumber, "the file ends before its closing record; it was cut short");
    result.ok = true;
    return result;
}

// Records are written in the given order with none of the reader's checks. A record that should
// read back must have a name; an alias also needs a class, and a function a detail that starts
// with "(".
std::string WriteQuickHelpText(const std::vector<QuickHelpRecord>& records) {
    std::string out;
    out += kQuickHelpSignature;
    out += '\t';
    out += std::to_string(kQuickHelpVersion);
    out += '\n';
    for (const QuickHelpRecord& r : records) {
        out += KindLetter(r.kind);
        out += '\t';
        switch (r.kind) {
        case RecordKind::Class:
            AppendField(out, r.name), out += '\t', AppendField(out, r.type), out += '\t', AppendField(out, r.detail);
            break;
        case RecordKind::Alias:
            AppendField(out, r.name), out += '\t', AppendField(out, r.scope);
            break;
        case RecordKind::Function:
            AppendField(out, r.scope), out += '\t', AppendField(out, r.name), out += '\t';
            AppendField(out, r.type), out += '\t', AppendField(out, r.detail);
            break;
        case RecordKind::Variable:
            AppendField(out, r.scope), out += '\t', AppendField(out, r.name), out += '\t', AppendField(out, r.type);
            break;
        }
        out += '\n';
    }
    // The count covers every record written, matching what the reader's closing check expects.
    out += "E\t" + std::to_string(records.size()) + "\n";
    return out;
}

}  // namespace quil::quickhelp
