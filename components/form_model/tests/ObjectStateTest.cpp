// An ActiveX control's saved state written into its block: the lines the control wrote
// before give way to the new ones, the geometry, user properties and events stay, and the
// change is one step that undoes back to the bytes.
#include <gtest/gtest.h>

#include <string>

#include "ObjectState.h"
#include "TestSupport.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// One ActiveX block whose object state (Caption, Value and a Child IDispatchStart/IDispatchEnd
// pair) sits between (Width) and BeginUserProp, followed by a built-in button whose block must
// come through every edit byte for byte.
const std::string kGaugeForm =
    "BeginForm Form\r(Name)= frm\r"
    "BeginControl {6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}\r(Name)= axZoom\r(Top)= 226\r(Left)= 180\r(Height)= 20\r"
    "(Width)= 150\rCaption= Zoom 100%\rValue= 33\rChild= IDispatchStart\rLabel= zoom gauge\rChild= IDispatchEnd\r"
    "BeginUserProp\rTag= \rTabIndex= 9\rEndUserProp\rBeginEvents\rClicked= When_axZoomClicked\rEndEvents\rEndControl\r"
    "BeginControl Control!Button\r(Name)= cmdOK\r(Top)= 1\r(Left)= 2\r(Height)= 3\r(Width)= 4\rCaption= OK\rEndControl\r"
    "EndForm\r";

// A missing name yields id 0 instead of throwing from optional::value, so a mistyped name reaches
// the call under test as an id it must refuse.
ControlId Id(const FormDocument& document, std::string_view name) { return document.FindByName(name).value_or(0); }

}  // namespace

TEST(ObjectState, ReplacesWhatTheControlWroteAndKeepsTheRest) {
    FormDocument document;
    LoadOrFail(document, kGaugeForm);
    // The new state is longer than the old one and nests a font block and a sub-object pair; it is
    // written out line by line in the order given.
    const std::vector<std::string> state = {"Caption= Zoom 150%", "Value= 50", "Font= BeginFont", "FaceName= Arial",
                                            "Italic= 0", "Underline= 0", "StrikeOut= 0", "Height= -12",
                                            "Weight= 700", "EndFont", "Child= IDispatchStart", "Label= new label",
                                            "Child= IDispatchEnd"};
    ASSERT_TRUE(ReplaceObjectState(document, Id(document, "axZoom"), state));
    // Only the lines after (Width) and before BeginUserProp change: the five old state lines are
    // gone and the thirteen new ones stand in their place, in the order given.
    const std::string expected =
        "BeginForm Form\r(Name)= frm\r"
        "BeginControl {6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}\r(Name)= axZoom\r(Top)= 226\r(Left)= 180\r(Height)= 20\r"
        "(Width)= 150\rCaption= Zoom 150%\rValue= 50\rFont= BeginFont\rFaceName= Arial\rItalic= 0\rUnderline= 0\r"
        "StrikeOut= 0\rHeight= -12\rWeight= 700\rEndFont\rChild= IDispatchStart\rLabel= new label\rChild= IDispatchEnd\r"
        "BeginUserProp\rTag= \rTabIndex= 9\rEndUserProp\rBeginEvents\rClicked= When_axZoomClicked\rEndEvents\rEndControl\r"
        "BeginControl Control!Button\r(Name)= cmdOK\r(Top)= 1\r(Left)= 2\r(Height)= 3\r(Width)= 4\rCaption= OK\r"
        "EndControl\rEndForm\r";
    EXPECT_EQ(document.SaveText(), expected);
    EXPECT_TRUE(document.Dirty());
    // One undo restores the exact loaded bytes and clears Dirty, so the whole replacement was
    // recorded as a single step.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.SaveText(), kGaugeForm);
    EXPECT_FALSE(document.Dirty());

    // Saving what the block holds already is no step at all.
    ASSERT_TRUE(ReplaceObjectState(document, Id(document, "axZoom"),
                                   {"Caption= Zoom 100%", "Value= 33", "Child= IDispatchStart", "Label= zoom gauge",
                                    "Child= IDispatchEnd"}));
    // After that undo nothing is left to undo, and a replacement identical to the block adds no
    // entry, so CanUndo stays false.
    EXPECT_FALSE(document.CanUndo());
    // An empty state leaves only the geometry before the user properties.
    ASSERT_TRUE(ReplaceObjectState(document, Id(document, "axZoom"), {}));
    EXPECT_NE(document.SaveText().find("(Width)= 150\rBeginUserProp\r"), std::string::npos);
}

TEST(ObjectState, RefusesWhatTheDescriptionCannotHold) {
    FormDocument document;
    LoadOrFail(document, kGaugeForm);
    const ControlId gauge = Id(document, "axZoom");
    // The NUL case builds its string with an explicit length of 12 so the embedded zero byte stays
    // in it; a plain literal would end there.
    const struct Case {
        const char* why;
        ControlId id;
        std::vector<std::string> state;
    } cases[] = {
        {"the form", kFormId, {"Value= 1"}},
        {"a built-in kind", Id(document, "cmdOK"), {"Value= 1"}},
        {"no such control", 999, {"Value= 1"}},
        {"a line break", gauge, {"Caption= two\rlines"}},
        {"a line feed", gauge, {"Caption= two\nlines"}},
        {"a NUL", gauge, {std::string("Caption= a\0b", 12)}},
        {"a keyword line", gauge, {"BeginUserProp"}},
        {"a leading blank", gauge, {" Value= 1"}},
        {"no key", gauge, {"= 1"}},
    };
    // Each refusal is compared against the untouched text, so a refused call must not write
    // anything before failing.
    for (const Case& c : cases) {
        EXPECT_FALSE(ReplaceObjectState(document, c.id, c.state)) << c.why;
        EXPECT_EQ(document.SaveText(), kGaugeForm) << c.why;
    }
    // None of the nine refusals leaves an undo entry behind.
    EXPECT_FALSE(document.CanUndo());
}

TEST(ObjectState, JoinsTheGestureThatIsOpen) {
    FormDocument document;
    LoadOrFail(document, kGaugeForm);
    // Both replacements run inside the one open step, so they join it instead of each opening a
    // step of their own.
    document.BeginStep("Create");
    ASSERT_TRUE(ReplaceObjectState(document, Id(document, "axZoom"), {"Value= 1"}));
    ASSERT_TRUE(ReplaceObjectState(document, Id(document, "axZoom"), {"Value= 2"}));
    document.EndStep();
    // Only the gesture's single entry exists, and undoing it reverts both writes at once.
    EXPECT_EQ(document.History().UndoCount(), 1u);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.SaveText(), kGaugeForm);
}
