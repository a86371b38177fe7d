// Generated regions: found by their markers, refused when the markers do not pair up, and
// rewritten without a byte of the text around them changing.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "GeneratedRegions.h"

using namespace quil::builder;
using namespace quil::builder::testing;

TEST(Regions, MarkersPairUpOrTheTextIsRefused) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> regions;  // names found
        std::string error;                 // the start of the error, empty when none
    };
    // A marker counts only when it starts its line after leading blanks. Trailing blanks after the
    // name are dropped, names may contain spaces, and text after an end marker is allowed.
    const Case cases[] = {
        {"two regions", Lines({"a", "// {{Quillon generated: one", "x", "// }}Quillon generated", "b",
                               "  // {{Quillon generated: two", "  // }}Quillon generated"}),
         {"one", "two"}, ""},
        {"indented, with tabs and trailing blanks",
         Lines({"\t// {{Quillon generated: members  ", "\t// }}Quillon generated\t"}), {"members"}, ""},
        {"an end marker with a note", Lines({"// {{Quillon generated: a", "// }}Quillon generated a"}), {"a"}, ""},
        {"a name with spaces", Lines({"// {{Quillon generated: event table", "// }}Quillon generated"}),
         {"event table"}, ""},
        {"no markers", Lines({"int x;"}), {}, ""},
        {"never closed", Lines({"// {{Quillon generated: a", "x"}), {}, "line 1: the region 'a' never ends"},
        {"an end without a begin", Lines({"x", "// }}Quillon generated"}), {},
         "line 2: the end of a generated region that never began"},
        {"nested", Lines({"// {{Quillon generated: a", "// {{Quillon generated: b", "// }}Quillon generated"}), {},
         "line 2: the region 'b' begins inside the region 'a'"},
        {"twice", Lines({"// {{Quillon generated: a", "// }}Quillon generated", "// {{Quillon generated: a",
                         "// }}Quillon generated"}),
         {}, "line 3: the region 'a' appears twice"},
        {"unnamed", Lines({"// {{Quillon generated: ", "// }}Quillon generated"}), {},
         "line 1: a generated region without a name"},
        {"a marker inside other text is no marker", Lines({"int x; // {{Quillon generated: a"}), {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // When the markers do not pair up, the regions list is compared against an empty one, so
        // an error case yields no region names.
        const RegionScan scan = ScanRegions(c.text);
        std::vector<std::string> names;
        for (const TextRegion& region : scan.regions) names.push_back(region.name);
        EXPECT_EQ(names, c.regions);
        EXPECT_EQ(scan.error, c.error);
    }
}

TEST(Regions, ReplacingKeepsEverythingOutsideByteForByte) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"content replaced, indent from the marker, empty lines stay empty",
         "head\n    // {{Quillon generated: a\n    old\n    // }}Quillon generated\ntail\n",
         "head\n    // {{Quillon generated: a\n    x;\n\n    y;\n    // }}Quillon generated\ntail\n"},
        {"CRLF text gets CRLF content", "// {{Quillon generated: a\r\n// }}Quillon generated\r\n",
         "// {{Quillon generated: a\r\nx;\r\n\r\ny;\r\n// }}Quillon generated\r\n"},
        {"a region not asked for keeps its content",
         "// {{Quillon generated: b\nkept  \n// }}Quillon generated\n// {{Quillon generated: a\n// }}Quillon generated",
         "// {{Quillon generated: b\nkept  \n// }}Quillon generated\n// {{Quillon generated: a\nx;\n\ny;\n"
         "// }}Quillon generated"},
        {"a text whose last region never ends is refused", "// {{Quillon generated: a", "<refused>"},
    };
    // Only region "a" gets new content. Region "b" in the third case keeps its lines, trailing
    // blanks included.
    const std::map<std::string, RegionLines> contents = {{"a", {"x;", "", "y;"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RegionScan scan = ScanRegions(c.text);
        // A refused text never reaches ReplaceRegionContents. The scan alone must report that it
        // is not Ok.
        if (c.expected == "<refused>") {
            EXPECT_FALSE(scan.Ok());
            continue;
        }
        // ASSERT ends the whole test on failure, not just this case, and prints the scan error.
        ASSERT_TRUE(scan.Ok()) << scan.error;
        // The line ending comes from the text itself, so the CRLF case writes "x;\r\n\r\ny;\r\n".
        // New lines take the begin marker's indent, except empty ones, which stay empty.
        const std::string replaced = ReplaceRegionContents(c.text, scan, contents, LineEndingOf(c.text));
        EXPECT_EQ(replaced, c.expected);
        // UserText of the result and of the input must match, so only the contents between the
        // markers may differ.
        EXPECT_EQ(UserText(replaced), UserText(c.text));
    }
}

TEST(Regions, LineEndings) {
    // The first line end decides: "a\r\nb\n" gives CRLF while "a\nb\r\n" gives LF. A text with no
    // line end falls back to LF.
    EXPECT_EQ(LineEndingOf("a\r\nb\n"), "\r\n");
    EXPECT_EQ(LineEndingOf("a\nb\r\n"), "\n");
    EXPECT_EQ(LineEndingOf("no line end"), "\n");
    // RegionText builds a whole region with the given indent on both markers and on non-empty
    // lines. The empty line gets no indent, and every line, the end marker included, ends with the
    // given line end.
    EXPECT_EQ(RegionText("r", {"x", ""}, "  ", "\r\n"),
              "  // {{Quillon generated: r\r\n  x\r\n\r\n  // }}Quillon generated\r\n");
}
