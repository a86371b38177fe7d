// Property sets: types and shown values, what SetPropertyValue takes and refuses (a refused
// value keeps the old one and leaves no step behind), where new lines go, the style bits
// that follow properties, pictures, events and user properties.
#include <gtest/gtest.h>

#include <string>

#include "ActiveXKinds.h"
#include "PropertySet.h"
#include "TestSupport.h"
#include "quil/form/FormText.h"

using namespace corvane;
using namespace corvane::testing;
using namespace std::string_literals;

namespace {

// Each test starts from the welcome sample loaded together with its blob table; tests that need a
// compact block load SmallForm into a document of their own.
class PropertySetTest : public ::testing::Test {
protected:
    void SetUp() override {
        welcome_ = RepositoryForm("samples/welcome/welcome.form");
        LoadOrFail(document, welcome_.text, welcome_.blobs, true);
    }
    // A failed lookup records a test failure naming the control but still returns a set for id 0,
    // so the test keeps running.
    PropertySet Control(std::string_view name) {
        const std::optional<ControlId> id = document.FindByName(name);
        EXPECT_TRUE(id) << name;
        return PropertySet(document, id.value_or(0));
    }
    PropertySet Form() { return PropertySet(document, kFormId); }
    // The block's text as it would be saved.
    std::string BlockText(ControlId id) {
        std::string text;
        for (const FormLine& line : document.Find(id)->Lines()) text += line.text + "\r";
        return text;
    }

    FormFile welcome_;
    FormDocument document;
};

// A 1 x 1 bitmap.
std::string Bitmap() {
    // Two marker bytes plus 52 zero bytes make 54 bytes in all, and index 10 is set to that same
    // 54.
    std::string bytes = "BM"s + std::string(52, '\0');
    bytes[10] = 54;
    return bytes;
}

}  // namespace

// Shown values pair a number with its label for booleans and value lists, show colours as RGB with
// hex parts and fonts as face, height and weight, and an unknown name gives type -1 with an empty
// string.
TEST_F(PropertySetTest, TypesAndShownValues) {
    const struct Case {
        const char* control;  // "" for the form
        const char* property;
        int type;
        const char* shown;
    } cases[] = {
        {"cmdOK", "(Name)", quil::form::kTypeText, "cmdOK"},
        {"cmdOK", "(Width)", quil::form::kTypeInteger, "100"},
        {"cmdOK", "Caption", quil::form::kTypeText, "OK"},
        {"cmdOK", "caption", quil::form::kTypeText, "OK"},  // names ignore case, as the runtime's lookups
        {"cmdOK", "TabStop", quil::form::kTypeBoolean, "-1 - True"},
        {"cmdOK", "Enabled", quil::form::kTypeBoolean, "-1 - True"},  // written "-1"
        {"cmdOK", "Cancel", quil::form::kTypeBoolean, "0 - False"},   // written "0"
        {"cmdOK", "BackColor", quil::form::kTypeColour, "RGB(0xE0,0xE0,0xE0)"},
        {"cmdOK", "Font", quil::form::kTypeFont, "Tahoma, -11, 400"},
        {"cmdOK", "PicturePosition", quil::form::kTypeValueList, "0 - Top"},
        {"cmdOK", "MiscBits1", quil::form::kTypeReadOnly, "11"},
        {"cmdOK", "Picture", quil::form::kTypePicture, "(none)"},  // not written: the default
        {"cmdOK", "Nonsense", -1, ""},
        {"imgLogo", "Picture", quil::form::kTypePicture, "(Bitmap)"},
        {"imgLogo", "ImageScale", quil::form::kTypeValueList, "0 - No scale"},
        {"lblTitle", "Font", quil::form::kTypeFont, "Tahoma, -18, 700"},
        {"lblTitle", "ForeColor", quil::form::kTypeColour, "RGB(0x00,0x00,0x80)"},
        {"chkTips", "Value", quil::form::kTypeValueList, "1 - Checked"},
        {"txtName", "BorderStyle", quil::form::kTypeValueList, "2 - Sunken"},
        {"txtName", "Locked", quil::form::kTypeBoolean, "0 - False"},  // the kind's default
        {"axZoom", "Caption", quil::form::kTypeText, "Zoom 100%"},
        {"axZoom", "Child", quil::form::kTypeReadOnly, "(Object)"},
        {"axZoom", "TabStop", quil::form::kTypeBoolean, "0 - False"},
        {"axZoom", "Label", -1, ""},  // the sub-object's own property
        {"", "BorderStyle", quil::form::kTypeValueList, "FixedSingle"},
        {"", "Icon", quil::form::kTypeBuilder, "<none>"},
        {"", "Menu", quil::form::kTypeBuilder, ""},
        {"", "___CClass", quil::form::kTypeText, "CWelcome"},  // hidden, still readable
        {"", "MaxButton", quil::form::kTypeBoolean, "0 - False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "." + c.property);
        // An empty control name selects the form's own set.
        const PropertySet set = *c.control ? Control(c.control) : Form();
        EXPECT_EQ(set.GetPropertyType(c.property), c.type);
        EXPECT_EQ(set.GetPropertyValue(c.property), c.shown);
    }
    // GetClass returns the word after BeginControl or BeginForm as the block writes it, an ActiveX
    // class id keeping its braces.
    EXPECT_EQ(Control("cmdOK").GetClass(), "Control!Button");
    EXPECT_EQ(Form().GetClass(), "Form");
    EXPECT_EQ(Form().GetName(), "frmWelcome");
    EXPECT_EQ(Control("axZoom").GetClass(), "{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}");
}

TEST_F(PropertySetTest, ListingsFollowTheTableThenTheBlock) {
    std::vector<std::string> names;
    Control("axZoom").EnumerateProperties([&](std::string_view name, std::string_view) {
        names.emplace_back(name);
        return true;
    });
    // Label, which sits inside the Child pair, is not listed, matching its type of -1 in the
    // earlier test.
    const std::vector<std::string> activeX = {"(Name)", "(Top)", "(Left)", "(Height)", "(Width)", "Caption", "Value",
                                              "Color",  "Child", "Tag",   "TabIndex", "TabStop", "Visible"};
    EXPECT_EQ(names, activeX);

    // For a built-in kind the listing is exactly the kind's table, in table order.
    const PropertySet button = Control("cmdOK");
    const auto& table = quil::form::FindControlKind("Control!Button")->properties;
    ASSERT_EQ(button.PropertyCount(), static_cast<int>(table.size()));
    std::size_t i = 0;
    button.EnumerateProperties([&](std::string_view name, std::string_view) {
        EXPECT_EQ(name, table[i++].name);
        return true;
    });
    // Returning false from the callback stops the walk and makes EnumerateProperties return false:
    // the third call finds 3 < 3 false, so seen ends at 3.
    int seen = 0;
    EXPECT_FALSE(button.EnumerateProperties([&](std::string_view, std::string_view) { return ++seen < 3; }));
    EXPECT_EQ(seen, 3);

    // "___" names appear once made visible; they stay readable either way.
    PropertySet form = Form();
    // Hidden names are left out of PropertyCount until made visible, so one SetPropertyVisible
    // raises the count by exactly one.
    const int count = form.PropertyCount();
    EXPECT_FALSE(form.PropertyVisible("___CClass"));
    form.SetPropertyVisible("___CClass", true);
    EXPECT_TRUE(form.PropertyVisible("___CClass"));
    EXPECT_EQ(form.PropertyCount(), count + 1);
    EXPECT_TRUE(form.PropertyVisible("Caption"));
    // An unknown name reports not visible instead of failing.
    EXPECT_FALSE(form.PropertyVisible("NoSuchThing"));
}

// Each case writes into its own freshly loaded document, so cases never build on one another and
// every refusal can be compared with the loaded text.
TEST_F(PropertySetTest, ValuesTakenAndRefused) {
    // Worked cases: RGB(0x10,0x20,0x30) is stored red-lowest as 0x30*65536 + 0x20*256 + 0x10 =
    // 3153936, and the old 14737632 equals RGB(0xE0,0xE0,0xE0); a name matching another control in
    // any letters is taken, while the control's own name in other letters is accepted; 99999999999
    // is refused as not an integer; Tag takes 31 characters and refuses 32.
    const struct Case {
        const char* control;
        const char* property;
        std::string value;
        int status;
        std::string written;  // the line's value afterwards
    } cases[] = {
        {"cmdOK", "(Name)", "cmd OK", kSetNotAnIdentifier, "cmdOK"},
        {"cmdOK", "(Name)", "class", kSetNotAnIdentifier, "cmdOK"},
        {"cmdOK", "(Name)", "9lives", kSetNotAnIdentifier, "cmdOK"},
        {"cmdOK", "(Name)", "txtName", kSetNameTaken, "cmdOK"},
        {"cmdOK", "(Name)", "TXTNAME", kSetNameTaken, "cmdOK"},
        {"cmdOK", "(Name)", "frmWelcome", kSetNameTaken, "cmdOK"},
        {"cmdOK", "(Name)", "CMDOK", kSetOk, "CMDOK"},  // its own name in other letters
        {"cmdOK", "(Name)", "cmdAccept", kSetOk, "cmdAccept"},
        {"cmdClose", "(Left)", "12abc", kSetNotAnInteger, "408"},
        {"cmdClose", "(Left)", "1.5", kSetNotAnInteger, "408"},
        {"cmdClose", "(Left)", "99999999999", kSetNotAnInteger, "408"},
        {"cmdClose", "(Left)", "", kSetNotAnInteger, "408"},
        {"cmdClose", "(Left)", " 15 ", kSetOk, "15"},
        {"cmdClose", "(Top)", "-5", kSetOk, "-5"},
        {"cmdClose", "(Width)", "-5", kSetOutOfRange, "100"},
        {"cmdClose", "TabStop", "1", kSetOk, "-1 - True"},
        {"cmdClose", "Default", "True", kSetOk, "-1"},  // written "0": kept bare
        {"cmdClose", "Cancel", "false", kSetOk, "0 - False"},
        {"cmdClose", "Enabled", "0 - False", kSetOk, "0"},       // written bare, stays bare
        {"cmdClose", "Enabled", "maybe", kSetNotInList, "-1"},
        {"cmdClose", "PicturePosition", "Left", kSetOk, "1 - Left"},
        {"cmdClose", "PicturePosition", "3", kSetOk, "3 - Bottom"},
        {"cmdClose", "PicturePosition", "7", kSetNotInList, "0 - Top"},
        {"cmdClose", "MiscBits1", "3", kSetReadOnly, "11"},
        {"cmdClose", "BackColor", "RGB(0x10,0x20,0x30)", kSetOk, "3153936"},
        {"cmdClose", "BackColor", "&HFF&", kSetOk, "255"},
        {"cmdClose", "BackColor", "16777215", kSetOk, "16777215"},
        {"cmdClose", "BackColor", "blue", kSetBadColour, "14737632"},
        {"cmdClose", "BackColor", "RGB(300,0,0)", kSetBadColour, "14737632"},
        {"cmdClose", "Caption", "two\nlines", kSetBadText, "Close"},
        {"cmdClose", "Caption", "with\0nul"s, kSetBadText, "Close"},
        {"cmdClose", "Caption", "  padded ", kSetOk, "padded "},  // the reader skips leading blanks
        {"cmdClose", "Caption", "a=b", kSetOk, "a=b"},
        {"cmdClose", "Tag", std::string(32, 't'), kSetTooLong, ""},
        {"cmdClose", "Tag", std::string(31, 't'), kSetOk, std::string(31, 't')},
        {"cmdClose", "Nonsense", "1", kSetUnknownProperty, ""},
        {"axZoom", "Caption", "a\r\nb", kSetOk, "a\xFE\xFD" "b"},  // the reader turns them back
        {"axZoom", "Child", "x", kSetReadOnly, "IDispatchStart"},
        {"", "BorderStyle", "none", kSetOk, "None"},
        {"", "BorderStyle", "2", kSetNotInList, "FixedSingle"},
        {"", "MaxButton", "-1", kSetOk, "-1"},
        {"", "Icon", "IDI_MAIN", kSetOk, "IDI_MAIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + "." + c.property + "= " + c.value);
        FormDocument fresh;
        LoadOrFail(fresh, welcome_.text, welcome_.blobs, true);
        const ControlId id = *c.control ? fresh.FindByName(c.control).value_or(0) : kFormId;
        PropertySet set(fresh, id);
        const std::string before = fresh.SaveText();
        // CheckPropertyValue must return the very status SetPropertyValue will, without touching
        // the text.
        EXPECT_EQ(set.CheckPropertyValue(c.property, c.value), c.status);
        EXPECT_EQ(fresh.SaveText(), before) << "checking changes nothing";
        EXPECT_EQ(set.SetPropertyValue(c.property, c.value, true), c.status);
        const FormBlock& block = *fresh.Find(id);
        // A property with no line reads back as empty, which is how the unknown name and the
        // refused long Tag are matched.
        const int line = block.FindProperty(c.property);
        EXPECT_EQ(line < 0 ? std::string() : std::string(block.ValueAt(line)), c.written);
        // A negative status is a refusal: the document keeps its bytes, gains no undo entry and
        // stays clean.
        if (c.status < 0) {
            EXPECT_EQ(fresh.SaveText(), before);
            EXPECT_FALSE(fresh.CanUndo());
            EXPECT_FALSE(fresh.Dirty());
        }
    }
}

// Writing the value a line already holds, even "-1" for a TabStop shown as "-1 - True", records
// nothing and leaves the document clean.
TEST_F(PropertySetTest, SettingTheSameValueLeavesNoStep) {
    EXPECT_EQ(Control("cmdOK").SetPropertyValue("Caption", "OK", true), kSetOk);
    EXPECT_EQ(Control("cmdOK").SetPropertyValue("TabStop", "-1", true), kSetOk);
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.Dirty());
}

// SmallForm's button block gains four lines, each placed by the kind's table order relative to the
// lines already there instead of being appended.
TEST_F(PropertySetTest, NewLinesGoWhereTheTableOrdersThem) {
    FormDocument small;
    LoadOrFail(small, SmallForm());
    const ControlId ok = small.FindByName("cmdOK").value();
    PropertySet button(small, ok);
    ASSERT_EQ(button.SetPropertyValue("Enabled", "0", false), kSetOk);    // after Caption
    ASSERT_EQ(button.SetPropertyValue("BackColor", "255", false), kSetOk);  // before Caption
    ASSERT_EQ(button.SetPropertyValue("Tag", "go", false), kSetOk);        // between TabStop and Visible
    ASSERT_EQ(button.SetPropertyValue("Font", "Arial, -13, 700, Italic", false), kSetOk);  // after Enabled
    std::string text;
    for (const FormLine& line : small.Find(ok)->Lines()) text += line.text + "\r";
    // The font string of face, height, weight and flags expands into a BeginFont block; naming
    // Italic writes Italic= 1, and the unnamed Underline and StrikeOut are written as 0.
    EXPECT_EQ(text,
              "BeginControl Control!Button\r(Name)= cmdOK\r(Top)= 10\r(Left)= 20\r(Height)= 25\r(Width)= 80\r"
              "BackColor= 255\rCaption= OK\rEnabled= 0\rFont= BeginFont\rFaceName= Arial\rItalic= 1\r"
              "Underline= 0\rStrikeOut= 0\rHeight= -13\rWeight= 700\rEndFont\rMiscBits1= 11\rMiscBits2= 0\r"
              "BeginUserProp\rTabIndex= 0\rTabStop= -1 - True\rTag= go\rVisible= -1 - True\rCancel= 0 - False\r"
              "Default= -1 - True\rEndUserProp\rBeginEvents\rClick= When_cmdOKClick\rEndEvents\rEndControl\r");
    // A font set again replaces its block.
    ASSERT_EQ(button.SetPropertyValue("Font", "Courier New, -12, 400", false), kSetOk);
    // The second font names no flag, so the replaced block reads back with italic off.
    EXPECT_EQ(button.GetPropertyValue("Font"), "Courier New, -12, 400");
    FontSpec font;
    ASSERT_TRUE(button.GetFont("Font", font));
    EXPECT_EQ(font.faceName, "Courier New");
    EXPECT_FALSE(font.italic);
    // A face alone is refused, a 32-character face is too long, and Bold is not an accepted flag.
    EXPECT_EQ(button.SetPropertyValue("Font", "Arial", false), kSetBadFont);
    EXPECT_EQ(button.SetPropertyValue("Font", std::string(32, 'F') + ", -11, 400", false), kSetTooLong);
    EXPECT_EQ(button.SetPropertyValue("Font", "Arial, -11, 400, Bold", false), kSetBadFont);

    // A label without a user property block gets one before EndControl.
    PropertySet label(small, small.FindByName("lblName").value());
    // A new line in a freshly made user property block takes the labelled form "0 - False", and
    // the block goes last, right before EndControl.
    ASSERT_EQ(label.SetPropertyValue("Visible", "0", false), kSetOk);
    const FormBlock& labelBlock = *small.Find(label.Id());
    const auto& lines = labelBlock.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4].text, "BeginUserProp");
    EXPECT_EQ(lines[lines.size() - 3].text, "Visible= 0 - False");
    EXPECT_EQ(lines[lines.size() - 2].text, "EndUserProp");
    EXPECT_EQ(lines.back().text, "EndControl");
}

TEST_F(PropertySetTest, GeometryStaysWhereTheRuntimeReadsIt) {
    FormDocument odd;
    // "(Left)" after another property: the runtime's geometry scan never sees it.
    LoadOrFail(odd, "BeginForm Form\r(Name)= f\rBeginControl Control!Label\r(Name)= lbl\rCaption= x\r(Left)= 5\r"
                    "EndControl\rEndForm\r");
    PropertySet label(odd, odd.FindByName("lbl").value());
    // Setting (Left) moves its line up to follow (Name), and the new (Width) lands right after it,
    // ahead of Caption.
    ASSERT_EQ(label.SetPropertyValue("(Left)", "30", false), kSetOk);
    ASSERT_EQ(label.SetPropertyValue("(Width)", "70", false), kSetOk);
    const std::string text = odd.SaveText();
    quil::form::FormText runtime;
    runtime.Parse(text.data(), text.size());
    // The runtime parser reads right as left plus width: 30 + 70 = 100.
    EXPECT_EQ(runtime.BlockAt(1).rect.left, 30);
    EXPECT_EQ(runtime.BlockAt(1).rect.right, 100);
    EXPECT_NE(text.find("(Name)= lbl\r(Left)= 30\r(Width)= 70\rCaption= x\rEndControl"), std::string::npos) << text;
}

// Each step changes the property and rewrites both style numbers with it: from 8392900 Locked adds
// 2048, PasswordChar "*" adds 32 and clearing it takes the 32 back, and BorderStyle 0 lowers
// MiscBits1 by 8388608 and sets MiscBits2 to 0.
TEST_F(PropertySetTest, StyleBitsFollowTheirProperties) {
    FormDocument small;
    LoadOrFail(small, SmallForm());
    PropertySet text(small, small.FindByName("txtName").value());
    const struct Step {
        const char* property;
        const char* value;
        const char* style;
        const char* exStyle;
    } steps[] = {
        {"MultiLine", "-1", "8392900", "512"},
        {"Locked", "True", "8394948", "512"},
        {"ScrollBars", "3 - Both", "11540676", "512"},  // the locked multi-line field with both bars
        {"PasswordChar", "*", "11540708", "512"},
        {"PasswordChar", "", "11540676", "512"},
        {"BorderStyle", "0", "3152068", "0"},
        {"BorderStyle", "Sunken", "11540676", "512"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.property) + "= " + step.value);
        ASSERT_EQ(text.SetPropertyValue(step.property, step.value, false), kSetOk);
        EXPECT_EQ(text.GetPropertyText("MiscBits1"), step.style);
        EXPECT_EQ(text.GetPropertyText("MiscBits2"), step.exStyle);
    }
    // One undo takes back the property and its style bits together.
    ASSERT_TRUE(small.Undo());
    // Only the last step, BorderStyle back to Sunken, is undone, so the values return to those
    // left by the BorderStyle 0 step.
    EXPECT_EQ(text.GetPropertyText("MiscBits1"), "3152068");
    EXPECT_EQ(text.GetPropertyText("BorderStyle"), "0 - None");

    PropertySet label(small, small.FindByName("lblName").value());
    // Each pair is an Alignment value, given as label, number or name, and the MiscBits1 it must
    // leave behind.
    const char* alignments[][2] = {{"2 - Center", "1"}, {"1", "2"}, {"Left", "12"}, {"3", "0"}};
    for (const auto& [value, style] : alignments) {
        ASSERT_EQ(label.SetPropertyValue("Alignment", value, false), kSetOk) << value;
        EXPECT_EQ(label.GetPropertyText("MiscBits1"), style) << value;
    }
}

TEST_F(PropertySetTest, PicturesComeFromFilesIntoTheBlobTable) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvane_pictures";
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(RealFileSystem().Write(folder / "dot.bmp", Bitmap(), error)) << error;
    ASSERT_TRUE(RealFileSystem().Write(folder / "notes.txt", "not a picture", error)) << error;
    // The UTF-8 bytes of the path are copied into a std::string, the type SetPropertyValue takes.
    const std::u8string bmp = (folder / "dot.bmp").u8string();
    const std::string bmpPath(bmp.begin(), bmp.end());
    const std::u8string txt = (folder / "notes.txt").u8string();

    const int blobsBefore = document.Blobs().Count();
    PropertySet close = Control("cmdClose");
    ASSERT_EQ(close.SetPropertyValue("Picture", bmpPath, true), kSetOk);
    // A new picture is appended to the blob table and referenced by number, here one past the
    // count taken before.
    EXPECT_EQ(close.GetPropertyText("Picture"), "BLOB:" + std::to_string(blobsBefore + 1));
    EXPECT_EQ(close.GetPropertyValue("Picture"), "(Bitmap)");
    EXPECT_EQ(*document.Blobs().Get(blobsBefore + 1), Bitmap());
    // The same picture again is the same blob.
    ASSERT_EQ(Control("cmdAbout").SetPropertyValue("Picture", bmpPath, true), kSetOk);
    EXPECT_EQ(document.Blobs().Count(), blobsBefore + 1);
    EXPECT_EQ(Control("cmdAbout").GetPropertyText("Picture"), close.GetPropertyText("Picture"));
    // An existing blob by reference; refusals keep the old value.
    EXPECT_EQ(close.SetPropertyValue("Picture", "BLOB:1", true), kSetOk);
    EXPECT_EQ(close.GetPropertyText("Picture"), "BLOB:1");
    // Refusals cover a file that is not a picture, a blob number the table lacks and a file that
    // does not exist; none of them replaces BLOB:1.
    EXPECT_EQ(close.SetPropertyValue("Picture", std::string(txt.begin(), txt.end()), true), kSetBadPicture);
    EXPECT_EQ(close.SetPropertyValue("Picture", "BLOB:99", true), kSetBadPicture);
    EXPECT_EQ(close.SetPropertyValue("Picture", (folder / "missing.bmp").string(), true), kSetBadPicture);
    EXPECT_EQ(close.GetPropertyText("Picture"), "BLOB:1");
    // Cleared.
    EXPECT_EQ(close.SetPropertyValue("Picture", "", true), kSetOk);
    EXPECT_EQ(close.GetPropertyValue("Picture"), "(none)");
    // Undo all: the blob table is the file's again.
    while (document.Undo()) {
    }
    // Undoing every step, the blob appends included, makes SaveBlobs equal the bytes loaded from
    // the repository.
    EXPECT_EQ(document.SaveBlobs(), welcome_.blobs);

    // A table that could not be read takes no pictures.
    FormDocument broken;
    // LoadOrFail still succeeds with these four bytes as the blob table; only the later picture
    // write is refused.
    LoadOrFail(broken, SmallForm(), "\x05\0\0\0"s, true);
    EXPECT_EQ(PropertySet(broken, broken.FindByName("cmdOK").value()).SetPropertyValue("Picture", bmpPath, true),
              kSetBlobsUnreadable);
    std::filesystem::remove_all(folder);
}

TEST_F(PropertySetTest, EventBindings) {
    FormDocument small;
    LoadOrFail(small, SmallForm());
    PropertySet button(small, small.FindByName("cmdOK").value());
    EXPECT_EQ(button.GetEventHandler("Click"), "When_cmdOKClick");
    // EventCount for a built-in kind equals the size of the kind's event table, bound or not.
    EXPECT_EQ(button.EventCount(), static_cast<int>(quil::form::FindControlKind("Control!Button")->events.size()));
    // Renaming keeps the bindings.
    ASSERT_EQ(button.SetPropertyValue("(Name)", "cmdGo", true), kSetOk);
    // The handler keeps the old control name in it, since the rename to cmdGo leaves the Click
    // line as it was.
    EXPECT_EQ(button.GetEventHandler("Click"), "When_cmdOKClick");
    ASSERT_EQ(button.SetEventHandler("When_cmdGoKeyDown", "KeyDown"), kSetOk);
    // A handler name with a space is refused, and an event outside the kind's table is unknown.
    EXPECT_EQ(button.SetEventHandler("When go", "KeyUp"), kSetNotAnIdentifier);
    EXPECT_EQ(button.SetEventHandler("When_cmdGoChange", "Change"), kSetUnknownEvent);  // buttons do not change
    std::vector<std::string> bound;
    // The walk visits the table's events; keeping only bound ones leaves Click and KeyDown, each
    // with the dispatch id from the table.
    button.EnumerateEvents([&](std::string_view name, std::string_view handler, int dispId) {
        if (!handler.empty()) bound.push_back(std::string(name) + "=" + std::string(handler) + "@" + std::to_string(dispId));
        return true;
    });
    EXPECT_EQ(bound, (std::vector<std::string>{"Click=When_cmdOKClick@-600", "KeyDown=When_cmdGoKeyDown@-602"}));
    // Empty unbinds; the events block stays.
    ASSERT_EQ(button.SetEventHandler("", "Click"), kSetOk);
    EXPECT_EQ(button.GetEventHandler("Click"), "");
    // After unbinding Click only KeyDown remains, still between BeginEvents and EndEvents.
    EXPECT_NE(small.SaveText().find("BeginEvents\rKeyDown= When_cmdGoKeyDown\rEndEvents\rEndControl"), std::string::npos);

    // A label without an events block gets one.
    PropertySet label(small, small.FindByName("lblName").value());
    ASSERT_EQ(label.SetEventHandler("When_lblNameDblClick", "DblClick"), kSetOk);
    // The label's new events block goes after its MiscBits1 line, right before EndControl.
    EXPECT_NE(small.SaveText().find("MiscBits1= 0\rBeginEvents\rDblClick= When_lblNameDblClick\rEndEvents\rEndControl"),
              std::string::npos);
    // The form's own events.
    EXPECT_EQ(PropertySet(small, kFormId).SetEventHandler("OnPaint", "WM_PAINT"), kSetOk);
    EXPECT_EQ(PropertySet(small, kFormId).GetEventHandler("WM_PAINT"), "OnPaint");
    // The form's events are keyed by names such as WM_PAINT, and Click is not among them.
    EXPECT_EQ(PropertySet(small, kFormId).SetEventHandler("OnPaint", "Click"), kSetUnknownEvent);

    // Parameters, as the builder declares handlers.
    std::vector<std::string> params;
    // Parameters come in declaration order numbered from 0, each with its type number.
    button.EnumerateEventParams("KeyDown", [&](int sequence, std::string_view name, int type, std::string_view) {
        params.push_back(std::to_string(sequence) + ":" + std::string(name) + ":" + std::to_string(type));
        return true;
    });
    EXPECT_EQ(params, (std::vector<std::string>{"0:KeyCode:16387", "1:KeyData:16387"}));
    // An event the kind lacks makes EnumerateEventParams return false.
    EXPECT_FALSE(button.EnumerateEventParams("Nothing", [](int, std::string_view, int, std::string_view) { return true; }));
}

// The ActiveX block starts with no events counted; binding ValueChanged, a name no table lists, is
// accepted and counted, while a name with a space is refused.
TEST_F(PropertySetTest, ActiveXControlsTakeAnyEventTheyMayRaise) {
    PropertySet gauge = Control("axZoom");
    EXPECT_EQ(gauge.EventCount(), 0);
    ASSERT_EQ(gauge.SetEventHandler("When_axZoomValueChanged", "ValueChanged"), kSetOk);
    EXPECT_EQ(gauge.EventCount(), 1);
    EXPECT_EQ(gauge.GetEventHandler("ValueChanged"), "When_axZoomValueChanged");
    EXPECT_EQ(gauge.SetEventHandler("When_x", "Value Changed"), kSetUnknownEvent);
    // The block had no events section: it is added before EndControl.
    EXPECT_NE(document.SaveText().find("Visible= -1 - True\rEndUserProp\rBeginEvents\rValueChanged= "
                                       "When_axZoomValueChanged\rEndEvents\rEndControl"),
              std::string::npos);
}

// A second add of the same name returns kSetKept and the first value stays.
TEST_F(PropertySetTest, UserPropertiesAndTheClassOfTheForm) {
    FormDocument plain;
    LoadOrFail(plain, "BeginForm Form\r(Name)= frmPlain\rCaption= Plain\rEndForm\r");
    PropertySet form(plain, kFormId);
    ASSERT_EQ(form.AddUserProperty("___CClass", "CPlain"), kSetOk);
    EXPECT_EQ(form.AddUserProperty("___CClass", "Other"), kSetKept);
    EXPECT_EQ(form.GetPropertyValue("___CClass"), "CPlain");
    // Names containing '=' or starting with a blank are refused.
    EXPECT_EQ(form.AddUserProperty("bad=name", "x"), kSetBadName);
    EXPECT_EQ(form.AddUserProperty(" lead", "x"), kSetBadName);
    ASSERT_EQ(form.AddUserProperty("Author", "Ada"), kSetOk);
    // The user property block is created before EndForm and holds the names in the order they were
    // added.
    EXPECT_EQ(plain.SaveText(), "BeginForm Form\r(Name)= frmPlain\rCaption= Plain\rBeginUserProp\r___CClass= CPlain\r"
                                "Author= Ada\rEndUserProp\rEndForm\r");
    // A user property reads back as plain text and can be set like a table property.
    EXPECT_EQ(form.GetPropertyType("Author"), quil::form::kTypeText);
    EXPECT_EQ(form.SetPropertyValue("Author", "Grace", true), kSetOk);
    EXPECT_EQ(form.GetPropertyValue("Author"), "Grace");
}

TEST_F(PropertySetTest, ValueListsHelpAndNotifications) {
    std::vector<std::string> values;
    // Booleans list their two labelled values; free text has no list, so the walk over Caption
    // returns false.
    EXPECT_TRUE(Control("cmdOK").EnumeratePropertyValues("TabStop", [&](std::string_view value) {
        values.emplace_back(value);
        return true;
    }));
    EXPECT_EQ(values, (std::vector<std::string>{"0 - False", "-1 - True"}));
    values.clear();
    Control("lblTitle").EnumeratePropertyValues("Alignment", [&](std::string_view value) {
        values.emplace_back(value);
        return true;
    });
    EXPECT_EQ(values, (std::vector<std::string>{"0 - Left", "1 - Right", "2 - Center", "3 - Left Wordwrap"}));
    EXPECT_FALSE(Control("cmdOK").EnumeratePropertyValues("Caption", [](std::string_view) { return true; }));

    // Without a help lookup, and wherever the lookup returns an empty string, GetHelpString
    // answers "<unknown>".
    EXPECT_EQ(Control("cmdOK").GetHelpString("Caption"), "<unknown>");
    // The lookup receives the kind's class and the property name.
    document.SetHelpLookup([](std::string_view kind, std::string_view property) {
        return kind == "Control!Button" && property == "Caption" ? std::string("Quillon.chm..120") : std::string();
    });
    EXPECT_EQ(Control("cmdOK").GetHelpString("Caption"), "Quillon.chm..120");
    EXPECT_EQ(Control("cmdOK").GetHelpString("Tag"), "<unknown>");

    // The log receives one change per set: 255 is reported as RGB(0xFF,0x00,0x00), the red part in
    // the lowest byte, with dirty set, while the quiet write lists no properties but still names
    // the changed control.
    ChangeLog log(document);
    ASSERT_EQ(Control("cmdOK").SetPropertyValue("BackColor", "255", true), kSetOk);
    ASSERT_EQ(Control("cmdOK").SetPropertyValue("Caption", "Yes", false), kSetOk);
    ASSERT_EQ(log.changes.size(), 2u);
    ASSERT_EQ(log.changes[0].properties.size(), 1u);
    EXPECT_EQ(log.changes[0].properties[0].name, "BackColor");
    EXPECT_EQ(log.changes[0].properties[0].value, "RGB(0xFF,0x00,0x00)");
    EXPECT_TRUE(log.changes[0].dirty);
    EXPECT_TRUE(log.changes[1].properties.empty());  // written back quietly
    EXPECT_EQ(log.changes[1].changed, std::vector<ControlId>{Control("cmdOK").Id()});
}

// The set holds only the id, so it answers empty while the control is gone and resolves again once
// undo restores that same id.
TEST_F(PropertySetTest, ASetOfADeletedControlAnswersNothingUntilUndoBringsItBack) {
    PropertySet close = Control("cmdClose");
    {
        EditStep step(document, "Delete");
        // The removal runs inside an EditStep so a single undo brings the control back.
        document.RemoveControl(close.Id());
    }
    EXPECT_FALSE(close.Exists());
    EXPECT_EQ(close.GetName(), "");
    EXPECT_EQ(close.PropertyCount(), 0);
    EXPECT_EQ(close.SetPropertyValue("Caption", "x", true), kSetNoControl);
    EXPECT_EQ(close.SetEventHandler("When_x", "Click"), kSetNoControl);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(close.GetName(), "cmdClose");
    EXPECT_EQ(close.SetPropertyValue("Caption", "Shut", true), kSetOk);
}

// RegisterActiveXKind keys descriptions by class name without regard to case, so the second call
// in other letters is refused.
TEST_F(PropertySetTest, AnActiveXClassDescriptionListsItsPropertiesAndEventsBeforeTheBlockWritesThem) {
    ActiveXKindInfo info;
    info.properties = {{"Caption", quil::form::kTypeText, {}},
                       {"Alignment", quil::form::kTypeValueList, {"0 - Left", "1 - Right", "2 - Center"}},
                       {"Flat", quil::form::kTypeBoolean, {}}};
    info.events = {{"Moved", 7, {{"how", 3, "MoveConstants"}, {"cancel", 16395, ""}}}};
    ASSERT_TRUE(RegisterActiveXKind("Sample.Described", info));
    EXPECT_FALSE(RegisterActiveXKind("sample.described", {}));  // the first description stays
    const std::string block = "BeginControl Sample.Described\r(Name)= axDescribed\r(Top)= 0\r(Left)= 0\r"
                              "(Height)= 20\r(Width)= 20\rTag= kept\rEndControl\r";
    std::string text = SmallForm();
    text.insert(text.rfind("EndForm"), block);
    LoadOrFail(document, text);
    PropertySet set = Control("axDescribed");

    std::vector<std::string> rows;
    set.EnumerateProperties([&](std::string_view name, std::string_view value) {
        rows.push_back(std::string(name) + "=" + std::string(value));
        return true;
    });
    // The listing gives geometry, then the described properties with defaults of empty text, the
    // first list value and False, then the block's own Tag.
    EXPECT_EQ(rows, (std::vector<std::string>{"(Name)=axDescribed", "(Top)=0", "(Left)=0", "(Height)=20",
                                              "(Width)=20", "Caption=", "Alignment=0 - Left", "Flat=0 - False",
                                              "Tag=kept"}))
        << ::testing::PrintToString(rows);
    std::vector<std::string> values;
    set.EnumeratePropertyValues("Alignment", [&](std::string_view value) {
        values.emplace_back(value);
        return true;
    });
    EXPECT_EQ(values, info.properties[1].choices);
    // The control converts what its property bag gives it: lists are written as numbers.
    ASSERT_EQ(set.SetPropertyValue("Alignment", "Center", true), kSetOk);
    ASSERT_EQ(set.SetPropertyValue("Flat", "True", true), kSetOk);
    EXPECT_EQ(set.SetPropertyValue("Alignment", "Middle", true), kSetNotInList);
    EXPECT_EQ(set.GetPropertyText("Alignment"), "2");
    EXPECT_EQ(set.GetPropertyValue("Flat"), "-1 - True");

    std::vector<std::string> events;
    set.EnumerateEvents([&](std::string_view name, std::string_view, int dispId) {
        events.push_back(std::string(name) + " " + std::to_string(dispId));
        return true;
    });
    // Events come from the description with its dispatch id, although the block binds none.
    EXPECT_EQ(events, (std::vector<std::string>{"Moved 7"}));
    std::vector<std::string> params;
    // Each parameter's enum name comes through, empty where the description gave none.
    ASSERT_TRUE(set.EnumerateEventParams("Moved", [&](int sequence, std::string_view name, int type, std::string_view enumName) {
        params.push_back(std::to_string(sequence) + ":" + std::string(name) + ":" + std::to_string(type) + ":" +
                         std::string(enumName));
        return true;
    }));
    EXPECT_EQ(params, (std::vector<std::string>{"0:how:3:MoveConstants", "1:cancel:16395:"}));
}
