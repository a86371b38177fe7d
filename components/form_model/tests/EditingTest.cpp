// The editing operations, as tables of cases: creating controls, deleting, moving and
// sizing with the grid, z-order, tab order, aligning and sizing over a selection, one
// property on many controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FormEditing.h"
#include "PropertySet.h"
#include "TestSupport.h"
#include "quil/form/FormText.h"

using namespace corvane;
using namespace corvane::testing;

namespace {

// Lists every control's name by index from 0 upward, the order the z-order and deletion tests
// compare against; the last entry is the front one, as the ZOrder cases show ("one to the front"
// of a gives b, c, a).
std::vector<std::string> Names(const FormDocument& document) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < document.ControlCount(); ++i) names.emplace_back(document.ControlAt(i).Name());
    return names;
}

// Keeps the order of the ids it is given, so selection and tab order sequences compare by name. It
// dereferences Find without a check, so every id must name a control in the document.
std::vector<std::string> Names(const FormDocument& document, const std::vector<ControlId>& ids) {
    std::vector<std::string> names;
    for (const ControlId id : ids) names.emplace_back(document.Find(id)->Name());
    return names;
}

// An unknown name gives 0, the same value CreateControl returns when it refuses, so a mistyped
// name shows up as a failed expectation rather than a throw.
ControlId Id(const FormDocument& document, std::string_view name) { return document.FindByName(name).value_or(0); }

// The rectangle is {left, top, right, bottom}: button a in LoadThree, with Left 10, Top 10, Width
// 50 and Height 20, reads as {10, 10, 60, 30}.
Rect RectOf(const FormDocument& document, std::string_view name) { return ControlRect(*document.Find(Id(document, name))); }

// Three buttons a, b, c in that text order.
void LoadThree(FormDocument& document) {
    // Lines end in a bare \r. The TabIndex values 2, 0, 1 make the tab order b, c, a, unlike the
    // text order a, b, c, which the TabOrder test relies on. The rects are a (10,10)-(60,30), b
    // (30,40)-(100,70) and c (5,90)-(45,115).
    LoadOrFail(document,
               "BeginForm Form\r(Name)= frm\rBeginControl Control!Button\r(Name)= a\r(Top)= 10\r(Left)= 10\r"
               "(Height)= 20\r(Width)= 50\rBeginUserProp\rTabIndex= 2\rEndUserProp\rEndControl\r"
               "BeginControl Control!Button\r(Name)= b\r(Top)= 40\r(Left)= 30\r(Height)= 30\r(Width)= 70\r"
               "BeginUserProp\rTabIndex= 0\rEndUserProp\rEndControl\r"
               "BeginControl Control!Button\r(Name)= c\r(Top)= 90\r(Left)= 5\r(Height)= 25\r(Width)= 40\r"
               "BeginUserProp\rTabIndex= 1\rEndUserProp\rEndControl\rEndForm\r");
}

}  // namespace

// Each case gives the kind, the dragged rect, the generated name and the rect actually placed.
// Equal corners count as a click and get the kind's default size from that corner: the button at
// (50,60) becomes (50,60)-(130,85), 80 by 25. A drag from (100,100) to (20,40) is turned around to
// (20,40)-(100,100). The two kinds outside the built-in table keep the rect as given.
TEST(Editing, CreatingControls) {
    const struct Case {
        const char* kind;
        Rect rect;
        const char* name;
        Rect placed;
    } cases[] = {
        {"Control!Button", {10, 10, 90, 35}, "cmd1", {10, 10, 90, 35}},
        {"Control!Button", {50, 60, 50, 60}, "cmd2", {50, 60, 130, 85}},   // a click: the default size
        {"Control!Label", {100, 100, 20, 40}, "lbl1", {20, 40, 100, 100}},  // dragged up and left
        {"Control!TextBox", {0, 0, 0, 0}, "txt1", {0, 0, 120, 21}},
        {"Control!VScroll", {5, 5, 5, 5}, "vsb1", {5, 5, 22, 125}},
        {"Shape!Line", {0, 0, 200, 1}, "lin1", {0, 0, 200, 1}},
        {"Shape!Poly", {0, 0, 0, 0}, "ply1", {0, 0, 60, 60}},
        {"Gauge.Control", {1, 2, 3, 4}, "ax1", {1, 2, 3, 4}},
        {"{6C1E5A10-3B1F-4C2B-9A51-1A0F00C0A004}", {0, 0, 30, 30}, "ax2", {0, 0, 30, 30}},
    };
    FormDocument document;
    LoadOrFail(document, SmallForm());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // A refused creation returns 0, so the assertion stops the case before Find is
        // dereferenced.
        const ControlId id = CreateControl(document, c.kind, c.rect);
        ASSERT_NE(id, 0u);
        const FormBlock& block = *document.Find(id);
        EXPECT_EQ(block.Kind(), c.kind);
        EXPECT_EQ(block.Name(), c.name);
        EXPECT_EQ(ControlRect(block), c.placed);
        // Creating replaces the whole selection with the new control alone.
        EXPECT_EQ(document.Selection(), std::vector<ControlId>{id});
        EXPECT_EQ(document.IndexOf(id), static_cast<int>(document.ControlCount()) - 1) << "new controls are in front";
    }
    // A new label's Caption and a new text box's Text both start as the generated name.
    PropertySet label(document, Id(document, "lbl1"));
    EXPECT_EQ(label.GetPropertyValue("Caption"), "lbl1");
    EXPECT_EQ(PropertySet(document, Id(document, "txt1")).GetPropertyValue("Text"), "txt1");
    // Tab indexes continue after the form's last (0 and 1 in the small form).
    EXPECT_EQ(PropertySet(document, Id(document, "cmd1")).GetPropertyValue("TabIndex"), "2");
    // cmd2 follows cmd1, so each creation takes the next tab index after those already given out,
    // not only after the loaded ones.
    EXPECT_EQ(PropertySet(document, Id(document, "cmd2")).GetPropertyValue("TabIndex"), "3");
    // Every one is one step.
    EXPECT_EQ(document.History().UndoCount(), std::size(cases));

    // The saved text is taken first so the refused keys below can be shown to write nothing.
    const std::string before = document.SaveText();
    // Each of these keys must give 0: an empty key, unknown names under the Control! and Shape!
    // prefixes, and keys holding a space, '=' or a tab. "Gauge Control" differs from the accepted
    // "Gauge.Control" only by its space.
    for (const char* refused : {"", "Control!Bogus", "Shape!Blob", "Gauge Control", "a=b", "\tX"}) {
        EXPECT_EQ(CreateControl(document, refused, {0, 0, 10, 10}), 0u) << refused;
    }
    // A refused creation changes neither the text nor the undo history.
    EXPECT_EQ(document.SaveText(), before);
    EXPECT_EQ(document.History().UndoCount(), std::size(cases));
}

// Compares the exact lines of a new button. Geometry comes first in (Name), (Top), (Left),
// (Height), (Width) order, then the defaults, then the user properties and an empty events block.
// The rect {8, 16, 88, 41} is written as Top 16, Left 8, Height 25 (41 - 16) and Width 80 (88 -
// 8).
TEST(Editing, ANewControlIsWrittenInTheCanonicalLayoutAndReadByTheRuntime) {
    FormDocument document;
    // The form has no controls, so cmd1 gets TabIndex 0.
    LoadOrFail(document, "BeginForm Form\r(Name)= frm\rEndForm\r");
    const ControlId id = CreateControl(document, "Control!Button", {8, 16, 88, 41});
    std::string text;
    // The lines are joined with \r, the ending this form's text uses.
    for (const FormLine& line : document.Find(id)->Lines()) text += line.text + "\r";
    EXPECT_EQ(text,
              "BeginControl Control!Button\r(Name)= cmd1\r(Top)= 16\r(Left)= 8\r(Height)= 25\r(Width)= 80\r"
              "BackColor= 15790320\rCaption= cmd1\rEnabled= -1\rFont= BeginFont\rFaceName= Tahoma\rItalic= 0\r"
              "Underline= 0\rStrikeOut= 0\rHeight= -11\rWeight= 400\rEndFont\rForeColor= 0\rPicturePosition= 0 - Top\r"
              "MiscBits1= 11\rMiscBits2= 0\rBeginUserProp\r(ControlClass)= <default>\rTabIndex= 0\rTabStop= -1 - True\r"
              "Tag= \rVisible= -1 - True\rCancel= 0 - False\rDefault= 0 - False\rEndUserProp\rBeginEvents\rEndEvents\r"
              "EndControl\r");
    // A shape created between the button and the label lets the runtime reader show that it skips
    // shapes.
    CreateControl(document, "Shape!Rect", {0, 0, 50, 50});
    CreateControl(document, "Control!Label", {0, 60, 50, 77});
    const std::string saved = document.SaveText();
    quil::form::FormText runtime;
    // The saved text goes through quil::form::FormText, the runtime's reader, not back through
    // FormDocument.
    runtime.Parse(saved.data(), saved.size());
    ASSERT_EQ(runtime.ControlCount(), 2);  // the shape is no control for the reader
    // cmd1 at block 1 and lbl1 at block 2 are adjacent although the shape was created between
    // them.
    EXPECT_STREQ(runtime.BlockAt(1).name, "cmd1");
    // right = Left 8 + Width 80 = 88, so the runtime rebuilds the rect the editor was given.
    EXPECT_EQ(runtime.BlockAt(1).rect.right, 88);
    EXPECT_STREQ(runtime.BlockAt(2).name, "lbl1");
    EXPECT_EQ(runtime.BlockAt(2).rect.bottom, 77);
}

// The file uses \r\n, and every line the editor adds must use the same ending.
TEST(Editing, NewLinesFollowTheFilesLineEnds) {
    FormDocument document;
    LoadOrFail(document, "BeginForm Form\r\n(Name)= frm\r\nEndForm\r\n");
    const ControlId id = CreateControl(document, "Control!Label", {0, 0, 10, 10});
    // Setting a form property the file lacks adds a new line, which must also end in \r\n.
    ASSERT_EQ(PropertySet(document, kFormId).SetPropertyValue("Caption", "Hello", false), kSetOk);
    const std::string text = document.SaveText();
    // No bare \r from an added line may sit beside an existing ending.
    EXPECT_EQ(text.find("\r\r"), std::string::npos);
    // The new Caption line goes straight after the form's (Name) and before the first control
    // block.
    EXPECT_NE(text.find("(Name)= frm\r\nCaption= Hello\r\nBeginControl Control!Label\r\n(Name)= lbl1\r\n"),
              std::string::npos);
    // The last nine characters are "EndForm" (7) plus \r\n (2), so the final line keeps its ending
    // too.
    EXPECT_EQ(text.substr(text.size() - 9), "EndForm\r\n");
    EXPECT_NE(id, 0u);
}

TEST(Editing, UniqueNames) {
    FormDocument document;
    // The controls have no geometry lines, yet the form still loads and their names still count.
    LoadOrFail(document, "BeginForm Form\r(Name)= cmd3\rBeginControl Control!Button\r(Name)= cmd1\rEndControl\r"
                         "BeginControl Control!Button\r(Name)= CMD2\rEndControl\rEndForm\r");
    // cmd1 and CMD2 are taken (names ignore case), and so is the form's cmd3.
    EXPECT_EQ(document.Find(CreateControl(document, "Control!Button", {}))->Name(), "cmd4");
    // No lbl name is taken, so the label gets the first number.
    EXPECT_EQ(document.Find(CreateControl(document, "Control!Label", {}))->Name(), "lbl1");
}

// Each step applies one Select call and checks the whole selection in order. Add appends and
// leaves an already selected control where it is, Toggle appends or removes, and Remove drops one.
// An id that is not a control leaves Add without effect, but Replace with it still clears the
// selection.
TEST(Editing, SelectingKeepsTheOrderOfSelection) {
    FormDocument document;
    LoadThree(document);
    // The log records the document's change notices, so the notices about the selection can be
    // counted below.
    ChangeLog log(document);
    const ControlId a = Id(document, "a"), b = Id(document, "b"), c = Id(document, "c");
    const struct Step {
        ControlId id;
        SelectMode mode;
        std::vector<ControlId> selection;
    } steps[] = {
        {c, SelectMode::Replace, {c}},
        {a, SelectMode::Add, {c, a}},
        {a, SelectMode::Add, {c, a}},      // already selected: stays where it was
        {b, SelectMode::Toggle, {c, a, b}},
        {c, SelectMode::Toggle, {a, b}},
        {a, SelectMode::Remove, {b}},
        {kFormId, SelectMode::Add, {b}},   // the form is no control to select
        {999, SelectMode::Replace, {}},    // nor is a control that is not there
    };
    for (const Step& step : steps) {
        document.Select(step.id, step.mode);
        EXPECT_EQ(document.Selection(), step.selection);
    }
    // SelectAll(true) gives text order, whatever the order of the earlier selection.
    document.SelectAll(true);
    EXPECT_EQ(document.Selection(), (std::vector<ControlId>{a, b, c}));
    // PropertySet reads and changes the same selection as the document.
    EXPECT_TRUE(PropertySet(document, b).Selected());
    PropertySet(document, b).SetSelected(false);
    EXPECT_EQ(document.Selection(), (std::vector<ControlId>{a, c}));
    document.SelectAll(false);
    EXPECT_TRUE(document.Selection().empty());
    EXPECT_FALSE(document.CanUndo()) << "selecting is no step";
    EXPECT_FALSE(document.Dirty());
    int told = 0;
    // Each notice flagged as a selection change adds one.
    for (const FormChange& change : log.changes) told += change.selection;
    // 9 = the six steps that change the selection (the repeated Add and the form's Add do not) +
    // SelectAll(true) + SetSelected(false) + SelectAll(false).
    EXPECT_EQ(told, 9) << "told of every change of the selection, and only of those";
    std::vector<std::string> listed;
    // The callback is given each control's name and kind in text order; it returns true on every
    // call.
    document.EnumerateControls([&](std::string_view name, std::string_view kind) {
        listed.push_back(std::string(name) + " - " + std::string(kind));
        return true;
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"a - Control!Button", "b - Control!Button", "c - Control!Button"}));
}

TEST(Editing, DeletingTheSelection) {
    FormDocument document;
    LoadThree(document);
    document.SetSelection({Id(document, "c"), Id(document, "a")});
    // The return value is the number of controls deleted, here c and a.
    EXPECT_EQ(DeleteSelection(document), 2);
    EXPECT_EQ(Names(document), std::vector<std::string>{"b"});
    EXPECT_TRUE(document.Selection().empty());
    // With nothing selected nothing is deleted and no step is recorded, since the Undo below still
    // undoes the two deletions.
    EXPECT_EQ(DeleteSelection(document), 0);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Names(document), (std::vector<std::string>{"a", "b", "c"})) << "back in their places";
    // Undo puts back the deleted controls at their old indexes and the selection in its order c,
    // a.
    EXPECT_EQ(Names(document, document.Selection()), (std::vector<std::string>{"c", "a"}));
}

// SnapToGrid rounds to the nearest multiple, with halves going up: 12 on 8 gives 16, -5 gives -8
// and -3 gives 0. A grid of 0 or 1 leaves the value as it is.
TEST(Editing, GridSnapping) {
    const struct {
        int value, grid, snapped;
    } snaps[] = {{13, 8, 16}, {11, 8, 8}, {12, 8, 16}, {-5, 8, -8}, {-3, 8, 0}, {7, 0, 7}, {7, 1, 7}, {30, 15, 30}};
    for (const auto& s : snaps) EXPECT_EQ(SnapToGrid(s.value, s.grid), s.snapped) << s.value << " on " << s.grid;

    int dx = 5, dy = -3;
    // SnapMove changes the offsets, not the rect. (10+5, 10-3) = (15, 7) snaps to (16, 8), so dx
    // becomes 6 and dy becomes -2.
    SnapMove(Rect{10, 10, 50, 30}, dx, dy, 8, 8);  // the top-left lands on (16, 8)
    EXPECT_EQ(dx, 6);
    EXPECT_EQ(dy, -2);
    // Only the named edges move and snap: right 48+11 = 59 goes to 56, bottom 32+3 = 35 goes to
    // 32.
    EXPECT_EQ(SnapResize(Rect{8, 8, 48, 32}, kEdgeRight | kEdgeBottom, 11, 3, 8, 8), (Rect{8, 8, 56, 32}));
    // The left edge pushed to 108, past the right edge at 48, stops at 47.
    EXPECT_EQ(SnapResize(Rect{8, 8, 48, 32}, kEdgeLeft, 100, 0, 8, 8), (Rect{47, 8, 48, 32})) << "keeps one pixel";
    // The two corners may come in any order; the result is always normalized to left < right and
    // top < bottom.
    EXPECT_EQ(RectFromCorners(30, 5, 10, 25), (Rect{10, 5, 30, 25}));
}

TEST(Editing, MovingAndSizing) {
    FormDocument document;
    LoadThree(document);
    // Both controls move by (4, -2): a goes from (10,10)-(60,30) to (14,8)-(64,28).
    MoveControls(document, {Id(document, "a"), Id(document, "b")}, 4, -2);
    EXPECT_EQ(RectOf(document, "a"), (Rect{14, 8, 64, 28}));
    EXPECT_EQ(RectOf(document, "b"), (Rect{34, 38, 104, 68}));
    // Only the left and bottom edges of c move: left 5-5 = 0, bottom 115+10 = 125.
    ResizeControls(document, {Id(document, "c")}, kEdgeLeft | kEdgeBottom, -5, 10);
    EXPECT_EQ(RectOf(document, "c"), (Rect{0, 90, 45, 125}));
    EXPECT_TRUE(SetControlRect(document, Id(document, "c"), Rect{1, 2, 3, 4}));
    EXPECT_EQ(RectOf(document, "c"), (Rect{1, 2, 3, 4}));
    // An inverted rect and an unknown id are both refused with false.
    EXPECT_FALSE(SetControlRect(document, Id(document, "c"), Rect{10, 10, 5, 5}));
    EXPECT_FALSE(SetControlRect(document, 999, Rect{1, 2, 3, 4}));
    // Three steps: the move, the resize and the one accepted SetControlRect. The refusals record
    // none.
    EXPECT_EQ(document.History().UndoCount(), 3u);
    // Only the lines that change are written.
    EXPECT_NE(document.SaveText().find("(Name)= a\r(Top)= 8\r(Left)= 14\r(Height)= 20\r(Width)= 50\r"),
              std::string::npos);
}

// Each case starts from a fresh a, b, c. The moved controls keep their document order, not their
// selection order: selecting b then a and bringing them to the front gives c, a, b.
TEST(Editing, ZOrder) {
    const struct Case {
        const char* what;
        std::vector<std::string> selected;
        bool front;
        std::vector<std::string> order;
    } cases[] = {
        {"one to the front", {"a"}, true, {"b", "c", "a"}},
        {"two to the front keep their order", {"b", "a"}, true, {"c", "a", "b"}},
        {"one to the back", {"c"}, false, {"c", "a", "b"}},
        {"two to the back keep their order", {"c", "b"}, false, {"b", "c", "a"}},
        {"the front one to the front", {"c"}, true, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormDocument document;
        LoadThree(document);
        std::vector<ControlId> ids;
        for (const std::string& name : c.selected) ids.push_back(Id(document, name));
        if (c.front) BringToFront(document, ids);
        else SendToBack(document, ids);
        EXPECT_EQ(Names(document), c.order);
        // Bringing the front control to the front changes nothing and may record no step, so Undo
        // is only checked when one exists.
        if (document.CanUndo()) {
            document.Undo();
            EXPECT_EQ(Names(document), (std::vector<std::string>{"a", "b", "c"}));
        }
    }
}

TEST(Editing, TabOrder) {
    FormDocument document;
    LoadThree(document);
    // The tab order follows TabIndex 0, 1, 2 (b, c, a), not text order.
    EXPECT_EQ(Names(document, TabOrder(document)), (std::vector<std::string>{"b", "c", "a"}));
    // The listed controls go first, and the others follow in their earlier tab order (b, c).
    SetTabOrder(document, {Id(document, "a")});
    EXPECT_EQ(Names(document, TabOrder(document)), (std::vector<std::string>{"a", "b", "c"}));
    // The indexes are renumbered from 0, so c, third in the order, is written as "2".
    EXPECT_EQ(document.Find(Id(document, "c"))->Value("TabIndex"), "2");
    MoveInTabOrder(document, Id(document, "c"), 0);
    EXPECT_EQ(Names(document, TabOrder(document)), (std::vector<std::string>{"c", "a", "b"}));
    // A position past the end puts c last.
    MoveInTabOrder(document, Id(document, "c"), 99);
    EXPECT_EQ(Names(document, TabOrder(document)), (std::vector<std::string>{"a", "b", "c"}));
    // Three steps, one per call; the Undo restores c, a, b from before the last move.
    EXPECT_EQ(document.History().UndoCount(), 3u);
    document.Undo();
    EXPECT_EQ(Names(document, TabOrder(document)), (std::vector<std::string>{"c", "a", "b"}));
}

// Aligning moves the controls without resizing them; sizing keeps each top-left. a aligned left to
// b becomes (30,10)-(80,30), keeping its width of 50. With Extremes the lowest bottom is c's 115,
// so b (height 30) becomes (30,85)-(100,115). Tallest gives every control b's height of 30, so c
// ends at 90+30 = 120.
TEST(Editing, AligningAndSizingTheSelection) {
    // a (10,10)-(60,30), b (30,40)-(100,70), c (5,90)-(45,115); selected b first, then a, then c.
    const struct Case {
        const char* what;
        std::function<void(FormDocument&)> run;
        Rect a, b, c;
    } cases[] = {
        {"left to the first selected", [](FormDocument& d) { AlignControls(d, AlignEdge::Left); },
         {30, 10, 80, 30}, {30, 40, 100, 70}, {30, 90, 70, 115}},
        {"top to the first selected", [](FormDocument& d) { AlignControls(d, AlignEdge::Top); },
         {10, 40, 60, 60}, {30, 40, 100, 70}, {5, 40, 45, 65}},
        {"right to the first selected", [](FormDocument& d) { AlignControls(d, AlignEdge::Right); },
         {50, 10, 100, 30}, {30, 40, 100, 70}, {60, 90, 100, 115}},
        {"bottom to the first selected", [](FormDocument& d) { AlignControls(d, AlignEdge::Bottom); },
         {10, 50, 60, 70}, {30, 40, 100, 70}, {5, 45, 45, 70}},
        {"left to the leftmost", [](FormDocument& d) { AlignControls(d, AlignEdge::Left, AlignReference::Extremes); },
         {5, 10, 55, 30}, {5, 40, 75, 70}, {5, 90, 45, 115}},
        {"bottom to the lowest", [](FormDocument& d) { AlignControls(d, AlignEdge::Bottom, AlignReference::Extremes); },
         {10, 95, 60, 115}, {30, 85, 100, 115}, {5, 90, 45, 115}},
        {"tallest", [](FormDocument& d) { SizeControls(d, SizeRule::Tallest); },
         {10, 10, 60, 40}, {30, 40, 100, 70}, {5, 90, 45, 120}},
        {"shortest", [](FormDocument& d) { SizeControls(d, SizeRule::Shortest); },
         {10, 10, 60, 30}, {30, 40, 100, 60}, {5, 90, 45, 110}},
        {"widest", [](FormDocument& d) { SizeControls(d, SizeRule::Widest); },
         {10, 10, 80, 30}, {30, 40, 100, 70}, {5, 90, 75, 115}},
        {"narrowest", [](FormDocument& d) { SizeControls(d, SizeRule::Narrowest); },
         {10, 10, 50, 30}, {30, 40, 70, 70}, {5, 90, 45, 115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormDocument document;
        LoadThree(document);
        // This selection order makes b the reference for the default alignment.
        document.SetSelection({Id(document, "b"), Id(document, "a"), Id(document, "c")});
        c.run(document);
        EXPECT_EQ(RectOf(document, "a"), c.a);
        EXPECT_EQ(RectOf(document, "b"), c.b);
        EXPECT_EQ(RectOf(document, "c"), c.c);
        // Every case is one undo step, however many controls it changes.
        EXPECT_EQ(document.History().UndoCount(), 1u) << "one step";
    }
    // With fewer than two selected nothing is written.
    FormDocument document;
    LoadThree(document);
    document.SetSelection({Id(document, "a")});
    AlignControls(document, AlignEdge::Right);
    SizeControls(document, SizeRule::Widest);
    // Neither call records a step with a single control selected.
    EXPECT_FALSE(document.CanUndo());
}

TEST(Editing, OnePropertyOnManyControlsIsOneStepOrNothing) {
    FormDocument document;
    LoadThree(document);
    const std::vector<ControlId> all = {Id(document, "a"), Id(document, "b"), Id(document, "c")};
    // All three captions are set as one step, as the UndoCount of 1 shows.
    ASSERT_EQ(SetPropertyOnControls(document, all, "Caption", "Same", true), kSetOk);
    for (const ControlId id : all) EXPECT_EQ(PropertySet(document, id).GetPropertyValue("Caption"), "Same");
    EXPECT_EQ(document.History().UndoCount(), 1u);
    document.Undo();
    // LoadThree writes no Caption lines, so after the undo they read as empty.
    for (const ControlId id : all) EXPECT_EQ(PropertySet(document, id).GetPropertyValue("Caption"), "");

    // A value one control refuses changes none.
    const std::string before = document.SaveText();
    // An out-of-range width is refused for all three controls.
    EXPECT_EQ(SetPropertyOnControls(document, all, "(Width)", "-1", true), kSetOutOfRange);
    // Three controls cannot share one name, so the whole change is refused.
    EXPECT_EQ(SetPropertyOnControls(document, all, "(Name)", "same", true), kSetNameTaken);
    // An empty list of controls is its own refusal.
    EXPECT_EQ(SetPropertyOnControls(document, {}, "Caption", "x", true), kSetNoControl);
    EXPECT_EQ(document.SaveText(), before);
    // 0, not 1: the first step was undone, and each refusal recorded nothing.
    EXPECT_EQ(document.History().UndoCount(), 0u);
}
