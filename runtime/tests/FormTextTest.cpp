/*
 * Tests FormText, which splits form text into lines numbered from 1, classifies each as a keyword
 * or a key/value property, and groups the lines between BeginForm and EndForm into block 0 for the
 * form and one block per control. Each block keeps its line range, its kind, its name and a
 * rectangle built from the geometry keys at its start, and FindProperty searches a range of lines
 * for a key. The tests cover separators and blank lines, key splitting, keyword case, out-of-range
 * geometry and integers, and reparsing into the same object.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "quil/form/FormText.h"

using quil::form::FormText;
using quil::form::KeyMatch;
using quil::form::LineClass;

namespace {

FormText Parse(const std::string& text) {
    FormText form;
    form.Parse(text.data(), text.size());
    return form;
}

// The value of key in the given block, or "<missing>".
std::string Lookup(const FormText& form, int block, const char* key, KeyMatch match = KeyMatch::IgnoreCase) {
    // Block numbers run from 0 to ControlCount(); FindProperty returns a line number, and 0 means
    // the key is absent.
    if (block > form.ControlCount()) return "<no block>";
    const auto& b = form.BlockAt(block);
    const int line = form.FindProperty(b.firstLine, b.lastLine, key, match);
    return line ? form.LineAt(line).value : "<missing>";
}

// A form with its geometry keys and one label, written with bare CR separators, against which the
// variants are compared.
const char kCanonical[] =
    "BeginForm Form\r(Name)= frmMain\r(Top)= 10\r(Left)= 20\r(Height)= 30\r(Width)= 40\r"
    "Caption= Hello\rBeginControl Control!Label\r(Name)= lblOne\r(Top)= 1\r(Left)= 2\r(Height)= 3\r(Width)= 4\r"
    "Caption= &Name:\rEndControl\rEndForm\r";

}  // namespace

TEST(FormText, SeparatorsIndentationAndBlankLinesReadLikeTheCanonicalText) {
    const FormText canonical = Parse(kCanonical);
    std::string crlf, indented, blank;
    // Each variant rewrites every CR: as CRLF, as CR followed by indentation, or as CR plus blank
    // and whitespace-only lines.
    for (const char c : std::string(kCanonical)) {
        crlf += c == '\r' ? std::string("\r\n") : std::string(1, c);
        indented += c == '\r' ? std::string("\r    \t") : std::string(1, c);
        blank += c == '\r' ? std::string("\r\r\n\r\n  \r") : std::string(1, c);
    }
    std::string noFinalReturn = kCanonical;
    noFinalReturn.pop_back();
    std::string withNul = kCanonical;
    withNul.push_back('\0');  // as the FORM resource stores it
    // All five variants must parse to the same form and control as the canonical text.
    for (const std::string& variant : {crlf, indented, blank, noFinalReturn, withNul}) {
        const FormText form = Parse(variant);
        ASSERT_EQ(form.ControlCount(), 1);
        for (int block = 0; block <= 1; ++block) {
            EXPECT_STREQ(form.BlockAt(block).kind, canonical.BlockAt(block).kind);
            EXPECT_STREQ(form.BlockAt(block).name, canonical.BlockAt(block).name);
            EXPECT_EQ(form.BlockAt(block).rect.right, canonical.BlockAt(block).rect.right);
            EXPECT_EQ(Lookup(form, block, "Caption"), Lookup(canonical, block, "Caption"));
        }
    }
}

TEST(FormText, KeyAndValueSplitting) {
    using namespace std::string_literals;
    struct Case { std::string line; const char* key; const char* expected; };
    const Case cases[] = {
        {"Caption= ", "Caption", ""},                         // empty value, not a missing key
        {"Caption=", "Caption", ""},
        {"Formula= a=b+c", "Formula", "a=b+c"},               // only the first "=" splits
        {"Caption= padded   ", "Caption", "padded   "},        // values keep trailing blanks
        {"Caption   \t= spaced key", "Caption", "spaced key"}, // keys lose them
        {"Caption=\t  \tvalue", "Caption", "value"},          // the value starts above 0x20
        {"caption= lower", "CAPTION", "lower"},                 // typed lookups ignore case
        {"Tag= a\x01z", "Tag", "a\x01z"},
        {"Cut= before\0after"s, "Cut", "before"},               // a NUL ends the line's text
    };
    for (const Case& c : cases) {
        // Each line is wrapped in a minimal form so that it lands in block 0.
        const std::string text = "BeginForm Form\r" + c.line + "\rEndForm\r";
        EXPECT_EQ(Lookup(Parse(text), 0, c.key), c.expected) << c.line;
    }
}

TEST(FormText, KeywordCaseRules) {
    struct Case { const char* line; LineClass kind; };
    // BeginForm, EndForm and BeginControl match in any case, EndControl only as written, and
    // EndFont in lower case too; a Shape! control is classed None only when Shape is spelled with
    // that case.
    const Case cases[] = {
        {"BeginForm Form", LineClass::BeginForm}, {"beginform Form", LineClass::BeginForm},
        {"ENDFORM", LineClass::EndForm},          {"begincontrol Control!Label", LineClass::BeginControl},
        {"EndControl", LineClass::EndControl},    {"endcontrol", LineClass::Other},
        {"endfont", LineClass::EndFont},          {"BeginUserProp", LineClass::Other},
        {"BeginControl Shape!Rect", LineClass::None}, {"BeginControl shape!Rect", LineClass::BeginControl},
    };
    for (const Case& c : cases) {
        const FormText form = Parse(std::string(c.line) + "\r");
        EXPECT_EQ(form.LineAt(1).kind, c.kind) << c.line;
    }
    // The argument after BeginControl loses its leading blanks, and EndFont carries no value, so
    // its value is null.
    const FormText argument = Parse("BeginControl    Control!Button\rEndFont\r");
    EXPECT_STREQ(argument.LineAt(1).value, "Control!Button");
    EXPECT_EQ(argument.LineAt(2).value, nullptr);
}

TEST(FormText, BlocksShapesAndTheLinesOutsideTheForm) {
    const FormText form = Parse(
        "BeginControl Control!Button\r(Name)= cmdBefore\r"              // before BeginForm: ignored
        "BeginForm Form\r(Name)= frm\rBackColor= 1\r"
        "BeginControl Control!Label\r(Name)= lbl\r(Top)= 5\rCaption= x\rEndControl\r"
        "BeginControl Shape!Rect\r(Name)= shp\rBorderColor= 255\rEndControl\r"
        "BeginControl Control!TextBox\r(Name)= txt\rEndControl\r"
        "EndForm\r"
        "BeginControl Control!Button\r(Name)= cmdAfter\r");             // after EndForm: ignored
    // Lines before BeginForm and after EndForm make no blocks, and the Shape control makes none
    // either, so only lbl and txt are counted.
    ASSERT_EQ(form.ControlCount(), 2);
    EXPECT_STREQ(form.BlockAt(1).name, "lbl");
    EXPECT_STREQ(form.BlockAt(2).name, "txt");
    EXPECT_EQ(Lookup(form, 1, "BorderColor"), "255");  // the shape folded into the label's block
    EXPECT_EQ(Lookup(form, 0, "BackColor"), "1");
    EXPECT_EQ(Lookup(form, 0, "Caption"), "<missing>"); // the form ends before the first control
    // The form's block ends right before the first control's block, and txt's block spans three
    // lines.
    EXPECT_EQ(form.BlockAt(0).lastLine, form.BlockAt(1).firstLine - 1);
    EXPECT_EQ(form.BlockAt(2).lastLine, form.BlockAt(2).firstLine + 2);
}

TEST(FormText, GeometryScanStopsAtTheFirstOtherKey) {
    const FormText form = Parse(
        "BeginForm Form\r(Name)= frm\r(Top)= 10\r(Left)= 20\r(Height)= 30\r(Width)= 40\r"
        "BeginControl Control!Label\rCaption= first\r(Name)= late\r(Top)= 9\r"
        "BeginControl Control!Label\r(Name)= lower\r(top)= 9\r(Left)= 3\r"
        "EndForm\r");
    // Geometry comes only from a run of (Name), (Top), (Left), (Height) and (Width) lines at a
    // block's start; right is left plus width and bottom is top plus height, so 20 + 40 = 60 and
    // 10 + 30 = 40.
    const auto& frm = form.BlockAt(0).rect;
    EXPECT_EQ((std::array<int, 4>{frm.left, frm.top, frm.right, frm.bottom}), (std::array<int, 4>{20, 10, 60, 40}));
    // Caption comes first in block 1, so its scan ends at once and leaves no name and an empty
    // rectangle.
    EXPECT_EQ(form.BlockAt(1).name, nullptr);
    EXPECT_EQ(form.BlockAt(1).rect.right, 0);
    EXPECT_STREQ(form.BlockAt(2).name, "lower");
    EXPECT_EQ(form.BlockAt(2).rect.top, 0);            // "(top)" is not a geometry key...
    EXPECT_EQ(form.BlockAt(2).rect.left, 0);           // ...and ends the scan
    EXPECT_EQ(Lookup(form, 2, "(Top)"), "9");          // but the typed lookups find it
    EXPECT_EQ(Lookup(form, 2, "(Top)", KeyMatch::Exact), "<missing>");
}

TEST(FormText, HugeGeometryStopsAtTheEndsOfTheRangeInsteadOfWrapping) {
    const FormText form = Parse(
        "BeginForm Form\r(Top)= 99999999999999999999999999\r(Left)= 2147483000\r(Height)= 5\r(Width)= 1000\r"
        "BeginControl Control!Label\r(Top)= -2147483000\r(Left)= 1\r(Height)= -1000\r(Width)= 99999999999\r"
        "EndForm\r");
    // Values and sums are clamped to the 32-bit range: the huge top becomes INT32_MAX, right as
    // 2147483000 + 1000 stops at INT32_MAX, and so does bottom as INT32_MAX + 5.
    const auto& frm = form.BlockAt(0).rect;
    EXPECT_EQ((std::array<int, 4>{frm.left, frm.top, frm.right, frm.bottom}),
              (std::array<int, 4>{2147483000, INT32_MAX, INT32_MAX, INT32_MAX}));
    // The label's bottom, -2147483000 plus -1000, falls below the range and stops at INT32_MIN,
    // and its right, 1 plus a width past the range, stops at INT32_MAX.
    const auto& label = form.BlockAt(1).rect;
    EXPECT_EQ((std::array<int, 4>{label.left, label.top, label.right, label.bottom}),
              (std::array<int, 4>{1, -2147483000, INT32_MAX, INT32_MIN}));
}

TEST(FormText, LeadingIntegers) {
    struct Case { const char* value; int expected; };
    // Digits are read after an optional sign up to the first other character, and an empty or
    // non-numeric value gives 0; values up to 4294967295 keep their low 32 bits, so 4294967295
    // reads as -1 and 2147483648 as INT32_MIN.
    const Case cases[] = {
        {"288", 288}, {"-11", -11}, {"2 - Center", 2}, {"-1 - True", -1}, {"", 0}, {"<none>", 0},
        {"12632256", 12632256}, {"4294967295", -1}, {"2147483648", INT32_MIN},
        {"+7", 7}, {"12abc", 12},
        // Beyond 32 bits: the end of the range, not the low bits of the number.
        {"4294967296", INT32_MAX}, {"99999999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN}, {"-99999999999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quil::form::LeadingInteger(c.value), c.expected) << c.value;
    }
}

TEST(FormText, TextWithoutAFormHasAnEmptyFormBlock) {
    // Empty text, blank lines and a property with no BeginForm each give a parse with no form, yet
    // block 0 can still be looked up and holds nothing.
    for (const std::string& text : {std::string(), std::string("\r\r\n"), std::string("Caption= x\r")}) {
        const FormText form = Parse(text);
        EXPECT_FALSE(form.HasForm());
        EXPECT_EQ(form.ControlCount(), 0);
        EXPECT_EQ(Lookup(form, 0, "Caption"), "<missing>");
    }
}

namespace {

// Every line as "kind|key|value", and every block's name and extent: what a parse gives.
std::string Dump(const FormText& form) {
    std::string dump;
    for (int number = 1; number <= form.LineCount(); ++number) {
        const auto line = form.LineAt(number);
        dump += std::to_string(static_cast<int>(line.kind)) + "|" + line.key + "|" + (line.value ? line.value : "<none>") + "\n";
    }
    for (int block = 0; block <= form.ControlCount(); ++block) {
        const auto& b = form.BlockAt(block);
        dump += std::string("block ") + (b.name ? b.name : "<none>") + " " + std::to_string(b.firstLine) + "-" +
                std::to_string(b.lastLine) + "\n";
    }
    return dump;
}

}  // namespace

// Parsing again keeps the buffer when the text fits: nothing of the text before may show
// through, whether the new text is longer, shorter, empty or ends without a line break.
TEST(FormText, ParsingAgainReadsOnlyTheNewText) {
    // The texts go from long to longer, shorter, empty and back to longer, so each parse lands in
    // a buffer left by a different earlier text, and each result is compared with a fresh
    // FormText.
    const std::string longer = std::string(kCanonical) + "BeginControl Control!Label\r(Name)= lblTwo\rEndControl\r";
    const std::string texts[] = {
        kCanonical,
        longer,
        "BeginForm Form\r(Name)= f\rEndForm",  // shorter, no final line break
        "",
        "Caption= only a line",
        longer,
        "BeginForm Form\r(Name)= g\r",
    };
    FormText reused;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        reused.Parse(text.data(), text.size());
        EXPECT_EQ(Dump(reused), Dump(Parse(text)));
    }
}
