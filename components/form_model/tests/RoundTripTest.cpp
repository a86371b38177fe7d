// Loading and saving an untouched form gives back the very bytes it was read from, and the
// designer's blocks are the ones the runtime's reader sees.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FormContent.h"
#include "FormDocument.h"
#include "TestSupport.h"
#include "quil/form/FormText.h"

using namespace corvane;
using namespace corvane::testing;
using namespace std::string_literals;

// Each repository form is loaded with its own .dtx bytes and must save back unchanged; blobs are
// compared only when the .dtx exists, since a missing one saves as an empty table rather than as
// no bytes.
TEST(RoundTrip, EveryFormInTheRepositorySavesBackByteForByte) {
    const std::vector<FormFile> forms = RepositoryForms();
    // The samples and the runtime's fixtures at least.
    ASSERT_GE(forms.size(), 5u);
    for (const FormFile& form : forms) {
        SCOPED_TRACE(form.name);
        FormDocument document;
        std::string error;
        ASSERT_TRUE(document.Load(form.text, form.blobs, form.hasBlobs, error)) << error;
        EXPECT_EQ(document.SaveText(), form.text);
        if (form.hasBlobs) {
            EXPECT_EQ(document.SaveBlobs(), form.blobs);
        }
        // Loading alone must not mark the document as changed.
        EXPECT_FALSE(document.Dirty());
    }
}

// Compares the designer's model with the runtime parser reading the same text: the control count,
// the form name, and each control's kind, name and rectangle, in file order.
TEST(RoundTrip, TheDesignerSeesTheControlsTheRuntimeReads) {
    for (const FormFile& form : RepositoryForms()) {
        SCOPED_TRACE(form.name);
        FormDocument document;
        LoadOrFail(document, form.text, form.blobs, form.hasBlobs);
        quil::form::FormText runtime;
        runtime.Parse(form.text.data(), form.text.size());
        // Shapes are blocks of their own for the designer and no controls for the reader.
        std::vector<const FormBlock*> controls;
        // Shape blocks are dropped here so the i-th remaining designer control lines up with
        // runtime block i.
        for (std::size_t i = 0; i < document.ControlCount(); ++i)
            if (!quil::form::IsShapeKey(document.ControlAt(i).Kind())) controls.push_back(&document.ControlAt(i));
        ASSERT_EQ(static_cast<int>(controls.size()), runtime.ControlCount());
        // Runtime block 0 is the form and blocks 1 to ControlCount are the controls; a null
        // runtime name is compared as an empty string.
        EXPECT_EQ(document.Form().Name(), runtime.BlockAt(0).name ? runtime.BlockAt(0).name : "");
        for (int i = 1; i <= runtime.ControlCount(); ++i) {
            const quil::form::Block& block = runtime.BlockAt(i);
            const FormBlock& control = *controls[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(control.Kind(), block.kind);
            EXPECT_EQ(control.Name(), block.name ? block.name : "");
            EXPECT_EQ(control.Left(), block.rect.left);
            EXPECT_EQ(control.Top(), block.rect.top);
            // The runtime keeps edges while the designer keeps position and size, so right must
            // equal Left plus Width: Left 20 with Width 80 gives right 100.
            EXPECT_EQ(control.Left() + control.Width(), block.rect.right);
            EXPECT_EQ(control.Top() + control.Height(), block.rect.bottom);
        }
    }
}

// Every layout here must survive the raw content parser and writer unchanged and, when the
// document accepts it, a full load and save as well.
TEST(RoundTrip, LayoutsTheReaderToleratesComeBackAsTheyWere) {
    const std::string canonical =
        "BeginForm Form\r(Name)= frm\rCaption= x\rBeginControl Control!Label\r(Name)= lbl\rCaption= a=b \r"
        "EndControl\rEndForm\r";
    std::string crlf, indented, blankLines, lineFeedsOnly;
    // Each variant rewrites every CR of the canonical text: as CR LF; as CR LF plus a tab and two
    // blanks, so each next line starts indented; with blank lines after each line end; and as LF
    // alone.
    for (const char c : canonical) {
        crlf += c == '\r' ? "\r\n"s : std::string(1, c);
        indented += c == '\r' ? "\r\n\t  "s : std::string(1, c);
        blankLines += c == '\r' ? "\r\r\n \r\n"s : std::string(1, c);
        lineFeedsOnly += c == '\r' ? "\n"s : std::string(1, c);
    }
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"canonical", canonical},
        {"CR LF", crlf},
        {"indented", indented},
        {"blank lines", blankLines},
        {"mixed line ends", "BeginForm Form\r\n(Name)= a\r(Top)= 1\r\n\r\nEndForm\n\r"},
        {"no final line end", canonical.substr(0, canonical.size() - 1)},
        {"NUL after the last line, as the resource stores it", canonical + '\0'},
        {"lines before BeginForm and after EndForm", "junk\r  BeginControl Control!Button\r" + canonical + "after\r\0\0"s},
        {"no EndForm", "BeginForm Form\r(Name)= a\rBeginControl Control!Label\r(Name)= b\r"},
        {"stray lines between blocks", "BeginForm Form\rBeginControl X\rEndControl\rstray= 1\rother\rEndForm\r"},
        {"shape blocks", "BeginForm Form\rBeginControl Shape!Rect\r(Name)= s\rEndControl\rBeginControl Shape!Line\rEndForm"},
        {"sub-object sections", "BeginForm Form\rBeginControl My.Thing\rSub= IDispatchStart\rX= 1\rSub= IDispatchEnd\rEndControl\rEndForm\r"},
        {"NUL inside a line", "BeginForm Form\r(Name)= a\0hidden\rEndForm\r"s},
        {"keywords in other cases", "beginform Form\rBEGINCONTROL Control!Button\rendcontrol\rendform\r"},
        {"a second BeginForm", "BeginForm Form\rBeginForm Other\rEndForm\r"},
        {"leading blank on the first line", " BeginForm Form\rBeginForm Form\rEndForm\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Although "\r" is passed as the line end, the output must equal inputs that use CR LF, LF
        // or no final line end, so nothing may be normalized.
        EXPECT_EQ(WriteFormContent(ParseFormContent(c.text), "\r"), c.text);
        FormDocument document;
        std::string error;
        // Some of these texts are not forms the document accepts; only those it loads are checked,
        // and for them the saved text must match too.
        if (document.Load(c.text, {}, false, error)) {
            EXPECT_EQ(document.SaveText(), c.text);
        }
    }
    // Line feeds alone are no line ends for the reader: the text is one line, no form.
    FormDocument document;
    std::string error;
    EXPECT_FALSE(document.Load(lineFeedsOnly, {}, false, error));
    // The raw parser still keeps the one-line text intact even though it found no form in it.
    EXPECT_EQ(WriteFormContent(ParseFormContent(lineFeedsOnly), "\r"), lineFeedsOnly);
}

// Lines before BeginForm go to head, each BeginControl starts a new control even without an
// EndControl, and EndForm with the lines after it go to tail.
TEST(RoundTrip, BlocksSplitWhereTheReaderSplitsThem) {
    const FormContent content = ParseFormContent(
        "head\rBeginForm Form\r(Name)= f\rBeginControl Control!Button\r(Name)= a\rEndControl\r"
        "BeginControl Shape!Line\r(Name)= l\rEndControl\rBeginControl Control!Label\r(Name)= b\rEndForm\rafter\r");
    ASSERT_TRUE(content.hasForm);
    ASSERT_EQ(content.head.size(), 1u);
    EXPECT_EQ(content.form.Name(), "f");
    // Three controls: the button, the shape and the label, because the shape counts here, unlike
    // in the runtime's control list.
    ASSERT_EQ(content.controls.size(), 3u);
    EXPECT_EQ(content.controls[0].Name(), "a");
    EXPECT_EQ(content.controls[1].Kind(), "Shape!Line");
    EXPECT_EQ(content.controls[2].Name(), "b");
    EXPECT_EQ(content.controls[2].Id(), 3u);
    // Tail holds EndForm and the line after it, so the label's block stops at EndForm although it
    // has no EndControl.
    ASSERT_EQ(content.tail.size(), 2u);
    EXPECT_EQ(content.tail[0].text, "EndForm");
}

TEST(RoundTrip, TextWithoutBeginFormIsRefusedAndChangesNothing) {
    FormDocument document;
    LoadOrFail(document, SmallForm());
    const std::string before = document.SaveText();
    std::string error;
    // None of these texts has a BeginForm line; each failed Load must name it in the error and
    // leave the loaded small form and its three controls as they were.
    for (const std::string& text : {""s, "hello\r"s, "EndForm\r"s, "BeginControl Control!Button\r(Name)= x\r"s}) {
        EXPECT_FALSE(document.Load(text, "", false, error)) << text;
        EXPECT_NE(error.find("BeginForm"), std::string::npos);
        EXPECT_EQ(document.SaveText(), before);
        EXPECT_EQ(document.ControlCount(), 3u);
    }
}

// Tables that do not parse, such as sizes running past the end or fewer bytes than a count needs,
// still save back as the bytes read, while counting no blobs.
TEST(RoundTrip, BlobTablesSaveBackAsReadEvenWhenBroken) {
    const std::string table = "\x02\0\0\0\x03\0\0\0\x02\0\0\0BM!xy"s;
    const struct Case {
        const char* what;
        std::string bytes;
        bool exists;
        std::string saved;
        int count;
    } cases[] = {
        {"a table of two blobs", table, true, table, 2},
        {"trailing bytes after the blobs", table + "tail", true, table + "tail", 2},
        {"no blobs", "\0\0\0\0"s, true, "\0\0\0\0"s, 0},
        {"sizes running past the end", "\x01\0\0\0\xff\0\0\0ab"s, true, "\x01\0\0\0\xff\0\0\0ab"s, 0},
        {"shorter than its count", "\x01\0"s, true, "\x01\0"s, 0},
        {"no .dtx file: an empty table", "", false, "\0\0\0\0"s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormDocument document;
        // Load accepts every table here; a broken table shows only as a count of zero.
        LoadOrFail(document, SmallForm(), c.bytes, c.exists);
        EXPECT_EQ(document.SaveBlobs(), c.saved);
        EXPECT_EQ(document.Blobs().Count(), c.count);
    }
    // Blob ids start at 1 here: with two blobs, 2 is the last one, and both 0 and 3 give null.
    BlobTable blobs;
    blobs.Load(table, true);
    ASSERT_NE(blobs.Get(2), nullptr);
    EXPECT_EQ(*blobs.Get(2), "xy");
    EXPECT_EQ(blobs.Get(3), nullptr);
    EXPECT_EQ(blobs.Get(0), nullptr);
}

TEST(RoundTrip, ANewFormIsWrittenInTheCanonicalLayout) {
    FormDocument document;
    document.NewForm("frmMain");
    const std::string text = document.SaveText();
    // rfind from position 0 can match only at the very start, so this checks that the text begins
    // with the form header.
    EXPECT_EQ(text.rfind("BeginForm Form\r(Name)= frmMain\r(Top)= 0\r(Left)= 0\r(Height)= 300\r(Width)= 400\r", 0), 0u);
    EXPECT_NE(text.find("\rFont= BeginFont\rFaceName= Tahoma\rItalic= 0\rUnderline= 0\rStrikeOut= 0\rHeight= -11\r"
                        "Weight= 400\rEndFont\r"),
              std::string::npos);
    EXPECT_NE(text.find("\rBeginUserProp\rBorderStyle= FixedSingle\r"), std::string::npos);
    EXPECT_NE(text.find("\r___CClass= \rEndUserProp\rBeginEvents\rEndEvents\rEndForm\r"), std::string::npos);
    EXPECT_EQ(text.back(), '\0');  // as the FORM resource ends
    // A new form has no .dtx yet and saves the same bytes as an empty table.
    EXPECT_EQ(document.SaveBlobs(), "\0\0\0\0"s);
    // What the runtime reads from it.
    quil::form::FormText runtime;
    runtime.Parse(text.data(), text.size());
    EXPECT_STREQ(runtime.BlockAt(0).name, "frmMain");
    EXPECT_EQ(runtime.BlockAt(0).rect.right, 400);
    // Creating and saving a new form leaves it unchanged.
    EXPECT_FALSE(document.Dirty());
}
