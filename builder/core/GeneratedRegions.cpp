/*
 * Finds the generated regions of a source text and rewrites their contents while copying
 * everything else unchanged. ScanRegions walks the text one line at a time, using LineAt, and
 * pairs each begin marker with the next end marker into a TextRegion that holds byte offsets and
 * 1-based line numbers. ReplaceRegionContents then splices new lines in at those offsets, so its
 * scan must come from the same text. A scan that fails keeps no regions, so a rewrite with that
 * scan returns the text unchanged.
 */
#include "GeneratedRegions.h"

namespace quil::builder {
namespace {

bool IsIndentByte(char c) { return c == ' ' || c == '\t'; }

// Trimming '\r' as well makes CRLF lines compare just like LF lines.
std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

struct LineView {
    std::size_t start = 0;    // offset of the line's first byte
    std::size_t next = 0;     // offset of the next line's first byte
    std::string_view indent;
    std::string_view body;    // after the indent, without the line end and trailing blanks
};

// For "ab\ncd": the line at 0 gets next 3 and body "ab", and the line at 3 gets next 5, the text's
// size, which ends the scan loop.
LineView LineAt(std::string_view text, std::size_t start) {
    LineView line;
    line.start = start;
    std::size_t end = text.find('\n', start);
    line.next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::size_t bodyStart = start;
    while (bodyStart < end && IsIndentByte(text[bodyStart])) ++bodyStart;
    line.indent = text.substr(start, bodyStart - start);
    line.body = TrimRight(text.substr(bodyStart, end - bodyStart));
    return line;
}

// The end marker, alone or followed by a note ("// }}Quillon generated members").
bool IsEndMarker(std::string_view body) {
    // A blank or the line's end must follow the marker, so "// }}Quillon generatedX" is not an end
    // marker.
    return body.substr(0, kRegionEndMarker.size()) == kRegionEndMarker &&
           (body.size() == kRegionEndMarker.size() || IsIndentByte(body[kRegionEndMarker.size()]));
}

std::string LineError(int line, std::string_view what) { return "line " + std::to_string(line) + ": " + std::string(what); }

}  // namespace

// A linear search that returns the first match; after a successful scan, names are unique.
const TextRegion* RegionScan::Find(std::string_view name) const {
    for (const TextRegion& region : regions)
        if (region.name == name) return &region;
    return nullptr;
}

RegionScan ScanRegions(std::string_view text) {
    RegionScan scan;
    bool open = false;
    TextRegion current;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const LineView line = LineAt(text, start);
        ++number;
        // The marker's blank before the name may have been trimmed with an empty name.
        const std::string_view begin = kRegionBeginMarker.substr(0, kRegionBeginMarker.size() - 1);
        if (line.body.substr(0, begin.size()) == begin) {
            // Blanks after the colon are dropped, so "// {{Quillon generated:members" also yields
            // "members".
            std::string_view name = line.body.substr(begin.size());
            while (!name.empty() && IsIndentByte(name.front())) name.remove_prefix(1);
            // The checks run in this order: nesting, then a missing name, then a duplicate name;
            // the first failure stops the scan.
            if (open) {
                scan.error = LineError(number, "the region '" + std::string(name) + "' begins inside the region '" +
                                                   current.name + "'");
                break;
            }
            if (name.empty()) {
                scan.error = LineError(number, "a generated region without a name");
                break;
            }
            if (scan.Find(name)) {
                scan.error = LineError(number, "the region '" + std::string(name) + "' appears twice");
                break;
            }
            current = TextRegion{};
            current.name = std::string(name);
            current.indent = std::string(line.indent);
            // Content starts after the begin marker's whole line, so that marker line is always
            // copied as it stands.
            current.contentBegin = line.next;
            current.beginLine = number;
            open = true;
        } else if (IsEndMarker(line.body)) {
            if (!open) {
                scan.error = LineError(number, "the end of a generated region that never began");
                break;
            }
            // Content ends where the end marker's line starts, so that marker keeps its indent.
            current.contentEnd = line.start;
            current.endLine = number;
            scan.regions.push_back(current);
            open = false;
        }
        start = line.next;
    }
    // An unclosed region is reported at its begin marker's line.
    if (scan.error.empty() && open)
        scan.error = LineError(current.beginLine, "the region '" + current.name + "' never ends");
    // Regions found before an error are dropped, so no caller can rewrite only part of the text.
    if (!scan.error.empty()) scan.regions.clear();
    return scan;
}

std::string LineEndingOf(std::string_view text) {
    const std::size_t end = text.find('\n');
    // Only the first line is examined; a text with no '\n' gives "\n".
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

namespace {

void AppendContent(std::string& out, const RegionLines& content, std::string_view indent, std::string_view lineEnding) {
    for (const std::string& line : content) {
        // Empty lines get no indent, so they carry no trailing blanks.
        if (!line.empty()) {
            out += indent;
            out += line;
        }
        out += lineEnding;
    }
}

}  // namespace

std::string ReplaceRegionContents(std::string_view text, const RegionScan& scan,
                                  const std::map<std::string, RegionLines>& contents, std::string_view lineEnding) {
    std::string out;
    out.reserve(text.size() + 1024);
    std::size_t copied = 0;
    for (const TextRegion& region : scan.regions) {
        const auto wanted = contents.find(region.name);
        // A region that is not named is skipped without moving copied, so its old content goes out
        // with the next stretch of copied text.
        if (wanted == contents.end()) continue;
        out.append(text.substr(copied, region.contentBegin - copied));
        AppendContent(out, wanted->second, region.indent, lineEnding);
        // For a region whose content spans offsets 50 to 80, bytes 0 to 49 are copied, then the
        // new lines, and copying resumes at 80 with the end marker.
        copied = region.contentEnd;
    }
    out.append(text.substr(copied));
    return out;
}

std::string RegionText(std::string_view name, const RegionLines& content, std::string_view indent,
                       std::string_view lineEnding) {
    std::string out;
    out += indent;
    out += kRegionBeginMarker;
    out += name;
    out += lineEnding;
    AppendContent(out, content, indent, lineEnding);
    out += indent;
    out += kRegionEndMarker;
    out += lineEnding;
    return out;
}

}  // namespace quil::builder
