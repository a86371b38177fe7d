/*
 * Reads and writes the text project file so that saving keeps the user's text. Reader splits the
 * bytes into lines and sorts them into a preamble and sections. It parses [Project] keys and
 * [Files] records, and keeps every other or faulty line verbatim, recording an error for the
 * faulty ones. WriteProjectFile rebuilds the text from the ProjectDocument and that layout,
 * reusing a line as written when its value did not change and writing a canonical line otherwise.
 * The byte order mark, line break style and final line break are recorded on reading and
 * reproduced on writing.
 */
#include "ProjectFile.h"

#include <unordered_map>

#include "ProjectPaths.h"

namespace quil::classtree {
namespace {

constexpr const char* kKeyNames[] = {"Name", "BuilderId", "ProjectType"};
// A key's number is its index in kKeyNames. The keyLines_ and written arrays, and Line::key, are
// indexed by it.
constexpr int kName = 0, kBuilderId = 1, kProjectType = 2, kKeyCount = 3;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only. Any other byte must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool ParseInt32(std::string_view text, std::int32_t& value) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // At most ten digits, so the 64-bit accumulator cannot overflow before the range check. The
    // check comes after the sign, so "-2147483648" is accepted and "2147483648" is rejected; "",
    // "+" and inner spaces fail.
    if (text.empty() || text.size() > 10) return false;
    std::int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool ParseKind(std::string_view text, FileKind& kind) {
    text = Trim(text);
    // Accepts the kind's name in any letter case, or the single digit k for the kind whose value
    // is k.
    for (int k = 1; k <= 4; ++k) {
        if (EqualsNoCase(text, FileKindName(static_cast<FileKind>(k))) || (text.size() == 1 && text[0] == '0' + k)) {
            kind = static_cast<FileKind>(k);
            return true;
        }
    }
    return false;
}

bool ParseFlag(std::string_view text, bool& flag) {
    text = Trim(text);
    if (EqualsNoCase(text, "yes") || EqualsNoCase(text, "true") || text == "1") {
        flag = true;
        return true;
    }
    if (EqualsNoCase(text, "no") || EqualsNoCase(text, "false") || text == "0") {
        flag = false;
        return true;
    }
    return false;
}

// Length of the UTF-8 sequence at s, or 0 when it is not valid UTF-8.
std::size_t Utf8SequenceLength(std::string_view s) {
    // Needs a non-empty s. The lead-byte mask 0x7F >> length keeps 5, 4 or 3 bits for lengths 2, 3
    // and 4. Truncated sequences, bad continuation bytes, overlong forms (for example C0 80
    // decodes to 0, below 0x80), surrogates and values above 0x10FFFF all give 0.
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return 1;
    std::size_t length;
    std::uint32_t min;
    if ((b0 & 0xE0) == 0xC0) length = 2, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) length = 3, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) length = 4, min = 0x10000;
    else return 0;
    if (s.size() < length) return 0;
    std::uint32_t cp = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

bool IsUtf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t n = Utf8SequenceLength(s);
        if (n == 0) return false;
        s.remove_prefix(n);
    }
    return true;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kLimit = 60;
    std::string q = "'";
    // Text over 60 bytes is cut to 60 bytes and followed by "...".
    q += text.size() > kLimit ? std::string(text.substr(0, kLimit)) + "..." : std::string(text);
    q += "'";
    return q;
}

std::string CanonicalKeyLine(int key, const ProjectDocument& d) {
    std::string line = kKeyNames[key];
    line += '=';
    if (key == kName) line += d.name;
    else if (key == kBuilderId) line += std::to_string(d.builderId);
    else line += std::to_string(d.projectType);
    return line;
}

// Name is compared as the trimmed text. Numbers are compared by value, so "BuilderId = 007" is
// written back as it stands while the id is still 7. An unparsable old value counts as changed.
bool KeyUnchanged(const ProjectTextLayout::Line& line, const ProjectDocument& d) {
    if (line.key == kName) return std::string_view(line.value) == d.name;
    std::int32_t was = 0;
    if (!ParseInt32(line.value, was)) return false;
    return was == (line.key == kBuilderId ? d.builderId : d.projectType);
}

// For example "Definition, yes, src/a.h".
std::string CanonicalFileLine(const ProjectFileRecord& r) {
    std::string line(FileKindName(r.kind));
    line += r.presentInClassView ? ", yes, " : ", no, ";
    line += r.path;
    return line;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    ProjectReadResult Read() {
        ProjectTextLayout& layout = result_.document.layout;
        if (bytes_.size() >= 3 && bytes_.substr(0, 3) == "\xEF\xBB\xBF") {
            layout.byteOrderMark = true;
            bytes_.remove_prefix(3);
        }
        // The break style is that of the first break: "\r\n", or a lone "\r" or "\n".
        const std::size_t firstBreak = bytes_.find_first_of("\r\n");
        if (firstBreak != std::string_view::npos)
            layout.lineBreak = bytes_.substr(firstBreak, 2) == "\r\n" ? "\r\n" : bytes_.substr(firstBreak, 1);
        layout.finalLineBreak = !bytes_.empty() && (bytes_.back() == '\n' || bytes_.back() == '\r');

        int number = 0;
        std::string_view rest = bytes_;
        // "\r\n" ends one line, and a lone "\r" or "\n" each end one, so "a\r\n\nb" gives "a", ""
        // and "b". A trailing break adds no empty last line, since the loop stops once rest is
        // empty.
        while (!rest.empty()) {
            const std::size_t end = rest.find_first_of("\r\n");
            const std::string_view line = rest.substr(0, end);
            if (end == std::string_view::npos) {
                rest = {};
            } else {
                rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
            }
            ReadLine(++number, line);
        }
        Finish();
        return std::move(result_);
    }

private:
    void Error(int line, std::string message) { result_.errors.push_back({line, std::move(message)}); }

    // A line that is kept as it is, where it stands.
    void Keep(std::string_view line) {
        ProjectTextLayout& layout = result_.document.layout;
        if (layout.sections.empty()) {
            layout.preamble.emplace_back(line);
            return;
        }
        ProjectTextLayout::Section& section = layout.sections.back();
        if (section.kind == ProjectTextLayout::SectionKind::Files) {
            pendingFileLines_.emplace_back(line);  // goes above the next file, or at the section's end
            return;
        }
        section.lines.push_back({-1, std::string(line), {}});
    }

    // Called at every new header and in Finish, so comment lines after the last file record stay
    // in their own [Files] section.
    void CloseFilesSection() {
        ProjectTextLayout& layout = result_.document.layout;
        if (!layout.sections.empty() && layout.sections.back().kind == ProjectTextLayout::SectionKind::Files) {
            for (std::string& kept : pendingFileLines_) layout.sections.back().lines.push_back({-1, std::move(kept), {}});
        }
        pendingFileLines_.clear();
    }

    void ReadLine(int number, std::string_view line) {
        // Checks run in order: NUL, UTF-8, blank or comment, header, outside any section, then the
        // section kind. The first that applies decides.
        if (line.find('\0') != std::string_view::npos) {
            Error(number, "the line holds a NUL character");
            Keep(line);
            return;
        }
        if (!IsUtf8(line)) {
            Error(number, "the line is not UTF-8 text");
            Keep(line);
            return;
        }
        const std::string_view text = Trim(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') {
            Keep(line);
            return;
        }
        if (text[0] == '[') {
            ReadSectionHeader(number, line, text);
            return;
        }
        const ProjectTextLayout& layout = result_.document.layout;
        if (layout.sections.empty()) {
            Error(number, "text outside any section: " + Quoted(text));
            Keep(line);
            return;
        }
        switch (layout.sections.back().kind) {
            case ProjectTextLayout::SectionKind::Project: ReadProjectLine(number, line, text); break;
            case ProjectTextLayout::SectionKind::Files: ReadFileLine(number, line, text); break;
            case ProjectTextLayout::SectionKind::Other: Keep(line); break;
        }
    }

    void ReadSectionHeader(int number, std::string_view line, std::string_view text) {
        // The text is already trimmed, so trailing spaces after ']' are allowed. The name is
        // trimmed too, so "[ files ]" matches Files.
        if (text.back() != ']') {
            Error(number, "a section name needs its closing ']': " + Quoted(text));
            Keep(line);
            return;
        }
        const std::string_view name = Trim(text.substr(1, text.size() - 2));
        // Pending lines must be flushed before the new section is pushed, or they would end up in
        // the wrong section.
        CloseFilesSection();
        ProjectTextLayout::Section section;
        section.header = std::string(line);
        // A second [Project] or [Files] is reported and kept as it is, like an unknown section.
        if (EqualsNoCase(name, "Project")) {
            if (projectLine_) {
                Error(number, "a second [Project] section (the first is on line " + std::to_string(projectLine_) + ")");
            } else {
                section.kind = ProjectTextLayout::SectionKind::Project;
                projectLine_ = number;
            }
        } else if (EqualsNoCase(name, "Files")) {
            if (filesLine_) {
                Error(number, "a second [Files] section (the first is on line " + std::to_string(filesLine_) + ")");
            } else {
                section.kind = ProjectTextLayout::SectionKind::Files;
                filesLine_ = number;
            }
        }
        result_.document.layout.sections.push_back(std::move(section));
    }

    void ReadProjectLine(int number, std::string_view line, std::string_view text) {
        // Only the first '=' separates, so a value may itself contain '='.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            Error(number, "expected Key=Value in [Project]: " + Quoted(text));
            Keep(line);
            return;
        }
        const std::string_view key = Trim(text.substr(0, equals));
        const std::string_view value = Trim(text.substr(equals + 1));
        int known = -1;
        for (int k = 0; k < kKeyCount; ++k)
            if (EqualsNoCase(key, kKeyNames[k])) known = k;
        if (known < 0) {
            Keep(line);  // a key of a newer version or of the builder: kept and written back
            return;
        }
        // The first occurrence stays in force. The repeat is reported and kept only as plain text.
        if (keyLines_[known]) {
            Error(number, std::string(kKeyNames[known]) + " is given twice (also on line " +
                              std::to_string(keyLines_[known]) + ")");
            Keep(line);
            return;
        }
        ProjectDocument& d = result_.document;
        if (known == kName) {
            d.name = std::string(value);
        } else {
            std::int32_t number32 = 0;
            // A bad number leaves the key unrecorded. "BuilderId=abc" therefore also produces
            // Finish's "has no BuilderId" error.
            if (!ParseInt32(value, number32)) {
                Error(number, std::string(kKeyNames[known]) + " must be a whole number, not " + Quoted(value));
                Keep(line);
                return;
            }
            (known == kBuilderId ? d.builderId : d.projectType) = number32;
        }
        keyLines_[known] = number;
        // Stored with its key number so WriteProjectSection can update the line in place.
        result_.document.layout.sections.back().lines.push_back({known, std::string(line), std::string(value)});
    }

    void ReadFileLine(int number, std::string_view line, std::string_view text) {
        const std::size_t first = text.find(',');
        // Only the first two commas separate, so the path may contain commas: "Other, no, a,b.txt"
        // gives path "a,b.txt".
        const std::size_t second = first == std::string_view::npos ? first : text.find(',', first + 1);
        if (second == std::string_view::npos) {
            Error(number, "a file line is: kind, yes or no, path; not " + Quoted(text));
            Keep(line);
            return;
        }
        ProjectFileRecord r;
        const std::string_view kind = Trim(text.substr(0, first));
        if (!ParseKind(kind, r.kind)) {
            Error(number, "unknown file kind " + Quoted(kind) + " (Implementation, Definition, Form or Other)");
            Keep(line);
            return;
        }
        const std::string_view flag = Trim(text.substr(first + 1, second - first - 1));
        if (!ParseFlag(flag, r.presentInClassView)) {
            Error(number, "the class view flag must be yes or no, not " + Quoted(flag));
            Keep(line);
            return;
        }
        r.path = std::string(Trim(text.substr(second + 1)));
        if (r.path.empty()) {
            Error(number, "the file line names no path");
            Keep(line);
            return;
        }
        // Duplicates are detected by PathKey, not by raw text. The first line wins and the later
        // one is kept as text.
        const auto [it, added] = fileLines_.emplace(PathKey(r.path), number);
        if (!added) {
            Error(number, "the file " + Quoted(r.path) + " is listed twice (also on line " + std::to_string(it->second) + ")");
            Keep(line);
            return;
        }
        // Comment lines above a record move with it, so they are written above it again, and they
        // disappear if the file is removed.
        r.leadingLines = std::move(pendingFileLines_);
        pendingFileLines_.clear();
        r.hasOriginal = true;
        r.original = {std::string(line), r.path, r.kind, r.presentInClassView};
        result_.document.files.push_back(std::move(r));
    }

    void Finish() {
        CloseFilesSection();
        // Without a [Project] section only this one error is reported. A missing ProjectType is
        // never an error.
        if (!projectLine_) {
            Error(1, "not a Quillon project file: there is no [Project] section");
            return;
        }
        if (!keyLines_[kName]) Error(projectLine_, "the [Project] section has no Name");
        if (!keyLines_[kBuilderId]) Error(projectLine_, "the [Project] section has no BuilderId");
    }

    std::string_view bytes_;
    ProjectReadResult result_;
    std::vector<std::string> pendingFileLines_;
    std::unordered_map<std::string, int> fileLines_;
    // 0 means not seen, since line numbers start at 1.
    int projectLine_ = 0, filesLine_ = 0;
    int keyLines_[kKeyCount] = {};
};

void WriteProjectSection(std::vector<std::string>& out, const ProjectTextLayout::Section& section,
                         const ProjectDocument& d) {
    bool written[kKeyCount] = {};
    // Missing keys are inserted right after the last key line, so comments that follow the keys
    // stay below them. With no key lines they follow the header directly.
    std::size_t lastKey = 0;  // where missing keys go: after the last key line
    for (std::size_t i = 0; i < section.lines.size(); ++i)
        if (section.lines[i].key >= 0) lastKey = i + 1;
    out.push_back(section.header);
    // A key the file lacked is added only when it says something: a project type of 0
    // is what a missing one means.
    auto writeMissing = [&] {
        for (int k = 0; k < kKeyCount; ++k) {
            if (written[k]) continue;
            written[k] = true;
            if (k == kProjectType && d.projectType == 0) continue;
            out.push_back(CanonicalKeyLine(k, d));
        }
    };
    for (std::size_t i = 0; i < section.lines.size(); ++i) {
        if (i == lastKey) writeMissing();
        const ProjectTextLayout::Line& line = section.lines[i];
        // A key already written is dropped. A changed value replaces the line with its canonical
        // form.
        if (line.key >= 0 && line.key < kKeyCount && !written[line.key]) {
            out.push_back(KeyUnchanged(line, d) ? line.text : CanonicalKeyLine(line.key, d));
            written[line.key] = true;
        } else if (line.key < 0) {
            out.push_back(line.text);
        }
    }
    // Writes any keys still missing when the last key line was also the section's last line, or
    // when the section has no lines at all.
    writeMissing();
}

void WriteFileRecords(std::vector<std::string>& out, const ProjectDocument& d) {
    for (const ProjectFileRecord& r : d.files) {
        for (const std::string& kept : r.leadingLines) out.push_back(kept);
        // A record whose path, kind and flag all equal what was read keeps its original text,
        // spacing and letter case. Any difference, or a record that was not read from the file,
        // gets a canonical line.
        const bool unchanged = r.hasOriginal && r.original.path == r.path && r.original.kind == r.kind &&
                               r.original.presentInClassView == r.presentInClassView;
        out.push_back(unchanged ? r.original.text : CanonicalFileLine(r));
    }
}

}  // namespace

std::string_view FileKindName(FileKind kind) {
    switch (kind) {
        case FileKind::Implementation: return "Implementation";
        case FileKind::Definition: return "Definition";
        case FileKind::Form: return "Form";
        case FileKind::Other: return "Other";
    }
    // Reached only for values outside the four named kinds.
    return "Other";
}

bool IsFileKind(std::int32_t value) { return value >= 1 && value <= 4; }

std::string ProjectFileError::Text() const { return "line " + std::to_string(line) + ": " + message; }

ProjectReadResult ReadProjectFile(std::string_view bytes) { return Reader(bytes).Read(); }

std::string WriteProjectFile(const ProjectDocument& d) {
    const ProjectTextLayout& layout = d.layout;
    std::vector<std::string> lines;
    // An empty layout means nothing was read. The canonical form then writes all three keys,
    // including a ProjectType of 0.
    if (layout.sections.empty() && layout.preamble.empty()) {
        // A new project: the canonical form.
        lines.push_back("; Quillon project");
        lines.push_back("[Project]");
        for (int k = 0; k < kKeyCount; ++k) lines.push_back(CanonicalKeyLine(k, d));
        lines.emplace_back();
        lines.push_back("[Files]");
        lines.push_back("; kind, present in class view (yes or no), path relative to this file");
        WriteFileRecords(lines, d);
    } else {
        // The preamble is copied first.
        lines = layout.preamble;
        bool wroteProject = false, wroteFiles = false;
        auto ensureProject = [&] {
            if (wroteProject) return;
            ProjectTextLayout::Section fresh;
            fresh.kind = ProjectTextLayout::SectionKind::Project;
            fresh.header = "[Project]";
            WriteProjectSection(lines, fresh, d);
            wroteProject = true;
        };
        bool hasProjectSection = false;
        for (const auto& section : layout.sections)
            hasProjectSection |= section.kind == ProjectTextLayout::SectionKind::Project;
        // Without a [Project] section in the layout, one is written right after the preamble,
        // before every other section.
        if (!hasProjectSection) ensureProject();
        for (const auto& section : layout.sections) {
            switch (section.kind) {
                case ProjectTextLayout::SectionKind::Project:
                    WriteProjectSection(lines, section, d);
                    wroteProject = true;
                    break;
                case ProjectTextLayout::SectionKind::Files:
                    lines.push_back(section.header);
                    // Records come first, then the lines kept after the last record in the
                    // original section.
                    WriteFileRecords(lines, d);
                    for (const auto& kept : section.lines) lines.push_back(kept.text);
                    wroteFiles = true;
                    break;
                case ProjectTextLayout::SectionKind::Other:
                    lines.push_back(section.header);
                    for (const auto& kept : section.lines) lines.push_back(kept.text);
                    break;
            }
        }
        // A layout without [Files] gets one at the end, separated by a blank line unless the last
        // line is already blank.
        if (!wroteFiles && !d.files.empty()) {
            if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
            lines.push_back("[Files]");
            WriteFileRecords(lines, d);
        }
    }

    std::string out;
    if (layout.byteOrderMark) out = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        // Lines are joined with the recorded break, and a final break is added only when the read
        // text ended with one.
        if (i + 1 < lines.size() || layout.finalLineBreak) out += layout.lineBreak;
    }
    return out;
}

// Only the data is compared: layout, leading lines and original text are ignored. File order
// matters.
bool SameProject(const ProjectDocument& a, const ProjectDocument& b) {
    if (a.name != b.name || a.builderId != b.builderId || a.projectType != b.projectType ||
        a.files.size() != b.files.size())
        return false;
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        const ProjectFileRecord& x = a.files[i];
        const ProjectFileRecord& y = b.files[i];
        if (x.path != y.path || x.kind != y.kind || x.presentInClassView != y.presentInClassView) return false;
    }
    return true;
}

}  // namespace quil::classtree
