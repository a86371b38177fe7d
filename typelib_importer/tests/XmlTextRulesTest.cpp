/*
 * Tests for the text rules the importer relies on: undoing XML character references, naming
 * parameters a library leaves unnamed, and the words, numbers and defaults written into the
 * description. Each table case passes its input to the function under test and compares the
 * result.
 */
#include <gtest/gtest.h>

#include "XmlTextRules.h"

namespace typeforge {
namespace {

// The cases show the order in which references are undone. "&lt;" is undone before "&amp;", so
// "&amp;lt;" stops at "&lt;". "&quot;" and "&apos;" come after "&amp;", so "&amp;quot;" becomes a
// quote. Because the search restarts after each replacement, "&amp;amp;amp;x" goes to
// "&amp;amp;x", then "&amp;x", then "&x".
TEST(CharacterReferences, UndoneInTheFixedOrderSearchingFromTheStartAfterEachReplacement) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a &lt; b &gt; c &amp;&amp; d", "a < b > c && d"},
        {"&quot;x&quot; &apos;y&apos;", "\"x\" 'y'"},
        // "&lt;" has already been undone when "&amp;" makes a new one.
        {"&amp;lt;", "&lt;"},
        // After each replacement the search starts again: the new "&" meets "amp;" once more.
        {"&amp;amp;", "&"},
        {"&amp;amp;amp;x", "&x"},
        {"&amp;quot;", "\""},
        {"&amp;apos;", "'"},
        {"no references & none; &am", "no references & none; &am"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UndoCharacterReferences(c.in), c.out) << c.in;
}

TEST(CharacterReferences, ALargeResultIsUndoneInOnePass) {
    std::string text;
    // Each line "a &amp;&amp; b &lt; c\n" shrinks to "a && b < c\n", which is 11 characters, so
    // 200000 lines give 2200000 characters. The first 14 are one whole line plus "a &".
    for (int i = 0; i < 200000; ++i) text += "a &amp;&amp; b &lt; c\n";
    const std::string out = UndoCharacterReferences(text);
    EXPECT_EQ(out.substr(0, 14), "a && b < c\na &");
    EXPECT_EQ(out.size(), 200000u * 11);
}

// Position 0 takes no number ("Unnamed", "outVal"), while other positions append it. A return
// value is "retVal" at any position.
TEST(ParameterNames, UnnamedParametersAreNamedByWhatTheyAre) {
    const struct {
        int position;
        bool put, out, retval;
        const char* name;
    } cases[] = {
        {0, true, false, false, "newValue"},
        {0, false, false, false, "Unnamed"},
        {2, false, false, false, "Unnamed2"},
        {0, false, true, false, "outVal"},
        {3, false, true, false, "outVal3"},
        {1, false, true, true, "retVal"},
        {1, true, false, false, "Unnamed1"},  // only the first parameter of a put is its value
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnnamedParameterName(c.position, c.put, c.out, c.retval), c.name) << c.name;
}

TEST(DocumentText, LeavesWordsAndDefaults) {
    std::string out;
    AppendLeaf(out, "DESCRIPTION", "a <b> & \"c\"");
    // The integer overload writes the number in decimal with its sign.
    AppendLeaf(out, "MEMBER_ID", -2147418111);
    EXPECT_EQ(out, "<DESCRIPTION>a &lt;b&gt; &amp; &quot;c&quot;</DESCRIPTION>\n<MEMBER_ID>-2147418111</MEMBER_ID>\n");
    // Vtable offsets are zero-padded to seven digits.
    EXPECT_EQ(VtableOffsetText(28), "0000028");
    EXPECT_STREQ(TypeKindWord(4), "DISPINTERFACE");
    // A kind beyond the known range falls back to "MAX".
    EXPECT_STREQ(TypeKindWord(42), "MAX");
    EXPECT_STREQ(VariableKindWord(3), "DISPATCH_PROPERTY");
    // The arguments are VARENUM values: 12 is VT_VARIANT, 8 is VT_BSTR and 3 is VT_I4.
    EXPECT_EQ(MissingDefaultText(12), "vtMissing");
    EXPECT_EQ(MissingDefaultText(8), "\"\"");
    EXPECT_EQ(MissingDefaultText(3), "0");
    // Matching ignores case ("queryinterface") but covers the whole name, so "Invoker" is kept.
    EXPECT_TRUE(IsSkippedMember("queryinterface"));
    EXPECT_TRUE(IsSkippedMember("GetIDsOfNames"));
    EXPECT_FALSE(IsSkippedMember("Invoker"));
}

}  // namespace
}  // namespace typeforge
