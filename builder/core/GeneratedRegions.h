// The generated regions of a form class's source files: the only parts the builder writes
// again when the form changes. A region is the lines between two marker lines,
//
//     // {{Quillon generated: members
//     QuilButton cmdOK;
//     // }}Quillon generated
//
// Everything outside the regions is the user's and is kept byte for byte; the marker lines
// themselves are kept too, so a region's indentation is whatever its begin marker has.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quil::builder {

inline constexpr std::string_view kRegionBeginMarker = "// {{Quillon generated: ";
inline constexpr std::string_view kRegionEndMarker = "// }}Quillon generated";

struct TextRegion {
    std::string name;
    std::string indent;             // the begin marker's indent, given to every content line
    std::size_t contentBegin = 0;   // offset just after the begin marker's line end
    std::size_t contentEnd = 0;     // offset of the end marker's line (its indent included)
    int beginLine = 0;              // 1-based lines of the two markers
    int endLine = 0;
};

struct RegionScan {
    std::vector<TextRegion> regions;  // in text order
    // Not empty when the markers do not pair up (a region never closed, an end without a
    // begin, a region inside another, a name used twice): such a text is not rewritten.
    std::string error;
    bool Ok() const { return error.empty(); }
    const TextRegion* Find(std::string_view name) const;
};

RegionScan ScanRegions(std::string_view text);

// The line end a text uses: "\r\n" when its first line ends so, otherwise "\n".
std::string LineEndingOf(std::string_view text);

// A region's content as lines without indent or line end; an empty string is an empty line.
using RegionLines = std::vector<std::string>;

// The text with the content of each named region replaced (regions not named keep theirs).
// Content lines get the region's indent (empty lines stay empty) and the given line end.
// The scan must be of this text and Ok().
std::string ReplaceRegionContents(std::string_view text, const RegionScan& scan,
                                  const std::map<std::string, RegionLines>& contents, std::string_view lineEnding);

// A whole region as new text to insert somewhere: begin marker, content, end marker, each
// line with the indent and line end given.
std::string RegionText(std::string_view name, const RegionLines& content, std::string_view indent,
                       std::string_view lineEnding);

}  // namespace quil::builder
