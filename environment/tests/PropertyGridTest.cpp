// The property grid's rules and the properties window's text rules, without windows: rows,
// scrolling, hits and keys of the grid; editor kinds, list values, colours, handler names,
// type-ahead; the enumerator; several controls shown as one.
#include <gtest/gtest.h>

#include "FormEditing.h"
#include "properties/GridModel.h"
#include "properties/PropertiesLayout.h"
#include "properties/PropertyEditRules.h"
#include "properties/PropertyTarget.h"
#include "properties/clsEnumerator.h"

namespace {

// Six pixels a character, rows 14 high (pitch 18), a picture 200 wide.
GridModel MakeGrid(int rows, int pictureHeight) {
    // The lambda is the grid's only way to measure text, so every name width in these tests is six
    // times its character count.
    GridModel grid([](std::wstring_view text) { return static_cast<int>(text.size()) * 6; }, 14);
    // The last argument is the bar width that the grid loses when the bar is shown, which is why
    // shown widths below are 200 - 16.
    grid.SetPicture(200, pictureHeight, 16);
    grid.SetRows(rows);
    // Rows are numbered from 1, so names run P1 to Pn; the longest of these decides where the
    // value column starts.
    for (int i = 1; i <= rows; ++i) grid.SetRow(i, L"P" + std::to_wstring(i), L"v" + std::to_wstring(i));
    grid.UpdateScrollBar();
    // Layout comes after the bar is settled, since row positions depend on the scroll value and
    // the value column on the widest name.
    grid.LayOut();
    return grid;
}

}  // namespace

// Row 0 is the "no selection" value; with no rows a click selects nothing and there is no value
// cell to report.
TEST(PropertyGrid, EmptyGridHasNoBarNoSelectionAndIgnoresClicks) {
    GridModel grid = MakeGrid(0, 180);
    EXPECT_FALSE(grid.Scroll().shown);
    EXPECT_EQ(grid.GetSelectedRow(), 0);
    EXPECT_FALSE(grid.MouseDown(50, 5));
    EXPECT_EQ(grid.GetSelectedRow(), 0);
    GridRect cell;
    EXPECT_FALSE(grid.SelectedValueRect(cell));
}

TEST(PropertyGrid, TheBarAppearsWhenThreeRowsFewerThanFitAreExceeded) {
    // 180 / 18 = 10 visible rows: 7 rows fit without a bar, 8 need one.
    EXPECT_FALSE(MakeGrid(7, 180).Scroll().shown);
    const GridModel eight = MakeGrid(8, 180);
    EXPECT_TRUE(eight.Scroll().shown);
    EXPECT_EQ(eight.Scroll().minimum, 1);
    // With eight rows the maximum is 8 - 10 + 3 = 1, equal to the minimum, while largeChange is
    // one full page of ten rows.
    EXPECT_EQ(eight.Scroll().maximum, 8 - 10 + 3);
    EXPECT_EQ(eight.Scroll().largeChange, 10);
    EXPECT_EQ(eight.ShownWidth(), 200 - 16);
}

TEST(PropertyGrid, TheWidestNameMovesTheValueColumnForEveryRow) {
    GridModel grid = MakeGrid(3, 180);
    // The value column starts ten pixels past the widest name: "P1" is 2 * 6 = 12, so 22.
    EXPECT_EQ(grid.ValueLeft(), 2 * 6 + 10);
    grid.SetRow(2, L"AVeryLongName", L"x");
    grid.LayOut();
    // One long name moves every row, not just its own: 13 characters give 78 + 10 = 88.
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(grid.RowAt(row).x, 13 * 6 + 10) << row;
    // The separator sits halfway in the ten-pixel gap, at 78 + 5.
    EXPECT_EQ(grid.SeparatorX(), 13 * 6 + 5);
}

// Row indexes outside 0..count are refused, while row 0 is accepted but leaves every real row as
// it was.
TEST(PropertyGrid, RowsOutsideTheListAreRefused) {
    GridModel grid = MakeGrid(3, 180);
    EXPECT_FALSE(grid.SetRow(-1, L"a", L"b"));
    EXPECT_FALSE(grid.SetRow(4, L"a", L"b"));
    EXPECT_TRUE(grid.SetRow(0, L"a", L"b"));  // stores nothing
    EXPECT_EQ(grid.GetName(1), L"P1");
    EXPECT_FALSE(grid.SetValue(0, L"x"));
    // Reading past the end returns an empty value rather than failing.
    EXPECT_EQ(grid.GetValue(9), L"");
}

TEST(PropertyGrid, RowsBelowThePictureAndAboveTheScrollPositionAreOffScreen) {
    GridModel grid = MakeGrid(20, 90);  // 5 rows visible
    // The scroll value is the first row drawn at the top, so row 4 lands at y 0 and row 8 at (8 -
    // 4) * 18 = 72.
    grid.SetScrollValue(4);
    grid.LayOut();
    EXPECT_FALSE(grid.OnScreen(3));
    EXPECT_EQ(grid.RowAt(4).y, 0);
    EXPECT_EQ(grid.RowAt(8).y, 72);
    EXPECT_FALSE(grid.OnScreen(9));
    // Rows outside the view keep the kOffScreen position instead of a negative or too-large y.
    EXPECT_EQ(grid.RowAt(9).y, GridModel::kOffScreen);
}

TEST(PropertyGrid, ClicksPickRowAndColumnAndScrollAtTheEdges) {
    GridModel grid = MakeGrid(20, 90);
    // With scroll at 1, y 20 falls in the second 18-pixel band, so row 2; x 5 is left of the
    // names' width, so column 1.
    ASSERT_TRUE(grid.MouseDown(5, 20));  // row 2, name column
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    EXPECT_EQ(grid.GetSelectedCol(), 1);
    // Eleven pixels past the name width is in the value column (2); y 40 is the third band, row 3.
    ASSERT_TRUE(grid.MouseDown(grid.NameWidth() + 11, 40));
    EXPECT_EQ(grid.GetSelectedRow(), 3);
    EXPECT_EQ(grid.GetSelectedCol(), 2);
    // Dragging below the picture scrolls one row down and takes the bottom row.
    ASSERT_TRUE(grid.MouseDown(50, 200));
    // Scrolling one row from 1 to 2 shows rows 2..6, and the selection takes the bottom one, 6.
    EXPECT_EQ(grid.Scroll().value, 2);
    EXPECT_EQ(grid.GetSelectedRow(), 6);
    // Above the start: one row up.
    ASSERT_TRUE(grid.MouseDown(50, -5));
    // Back at scroll 1 the top visible row, 1, is selected.
    EXPECT_EQ(grid.Scroll().value, 1);
    EXPECT_EQ(grid.GetSelectedRow(), 1);
}

TEST(PropertyGrid, KeysMoveTheSelectionAndKeepItInView) {
    GridModel grid = MakeGrid(20, 90);
    grid.GoStart();
    EXPECT_EQ(grid.GetSelectedRow(), 1);
    // Row 7 must be fully visible in a five-row view, so the top row becomes 3 and rows 3..7 show.
    for (int i = 0; i < 6; ++i) grid.GoDown();
    EXPECT_EQ(grid.GetSelectedRow(), 7);
    EXPECT_TRUE(grid.FullyShown(7));
    EXPECT_EQ(grid.Scroll().value, 3);
    // Row 2 is above the top row 3, so the view scrolls just far enough to put it at the top.
    for (int i = 0; i < 5; ++i) grid.GoUp();
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    EXPECT_EQ(grid.Scroll().value, 2);
    grid.GoEnd();
    EXPECT_EQ(grid.GetSelectedRow(), 20);
    // GoEnd both selects the last row and moves the bar to its maximum, 20 - 5 + 3 = 18.
    EXPECT_EQ(grid.Scroll().value, grid.Scroll().maximum);
    grid.GoUp();
    // From row 19 the page is cut at the last row instead of going past it.
    grid.PageDown();  // on the last page: the last row
    EXPECT_EQ(grid.GetSelectedRow(), 20);
    grid.PageUp();
    EXPECT_EQ(grid.GetSelectedRow(), 17);
    // Without a bar the page keys go to the ends.
    GridModel small = MakeGrid(4, 180);
    small.PageDown();
    EXPECT_EQ(small.GetSelectedRow(), 4);
    small.PageUp();
    EXPECT_EQ(small.GetSelectedRow(), 1);
}

// A gentle rebuild keeps scroll and selection when they still fit; a plain SetRows clears the
// selection and hides the bar until UpdateScrollBar runs again.
TEST(PropertyGrid, AGentleRebuildKeepsScrollAndSelection) {
    GridModel grid = MakeGrid(20, 90);
    grid.SetScrollValue(6);
    grid.SelectRow(9);
    grid.SetRows_Gently(20);
    grid.UpdateScrollBar();
    EXPECT_EQ(grid.Scroll().value, 6);
    EXPECT_EQ(grid.GetSelectedRow(), 9);
    // Shrinking to five rows pulls the selected row 9 back to the last row, 5.
    grid.SetRows_Gently(5);  // the selection cannot stay past the end
    EXPECT_EQ(grid.GetSelectedRow(), 5);
    grid.SetRows(20);
    EXPECT_FALSE(grid.Scroll().shown);
    EXPECT_EQ(grid.GetSelectedRow(), 0);
}

// Row 3 at scroll 1 is the third row drawn: top (3 - 1) * 18 = 36, bottom 36 + 14 + 4, right edge
// at the shown width 184.
TEST(PropertyGrid, TheValueCellIsReportedOnlyOnScreen) {
    GridModel grid = MakeGrid(20, 90);
    grid.SelectRow(3);
    grid.LayOut();
    GridRect cell;
    ASSERT_TRUE(grid.SelectedValueRect(cell));
    EXPECT_EQ(cell.left, grid.ValueLeft());
    EXPECT_EQ(cell.top, 36);
    EXPECT_EQ(cell.right, 200 - 16);
    EXPECT_EQ(cell.bottom, 36 + 14 + 4);
    grid.SetScrollValue(5);
    grid.LayOut();
    // At scroll 5 row 3 is above the view, so no cell is given for an editor to cover.
    EXPECT_FALSE(grid.SelectedValueRect(cell));
}

TEST(PropertyEditRules, EditorKindFollowsThePropertyType) {
    const struct {
        int type;
        EditorKind kind;
    } cases[] = {{0, EditorKind::Text},          {3, EditorKind::Text},    {8, EditorKind::Text},
                 {12, EditorKind::Text},         {256, EditorKind::Text},  {259, EditorKind::Text},
                 {261, EditorKind::Text},        {262, EditorKind::Text},  {7777, EditorKind::Text},
                 {11, EditorKind::List},         {518, EditorKind::List},  {260, EditorKind::ReadOnly},
                 {512, EditorKind::Button},      {513, EditorKind::Button}, {516, EditorKind::ButtonAndDelete}};
    // Types not listed here, such as 7777, fall back to a plain text editor.
    for (const auto& c : cases) EXPECT_EQ(EditorKindForType(c.type), c.kind) << c.type;
}

TEST(PropertyEditRules, AListEntryAppliesItsLeadingValue) {
    const struct {
        const wchar_t* entry;
        bool builder;
        const wchar_t* applied;
    } cases[] = {{L"-1 - True", false, L"-1"},   {L"0 - False", false, L"0"}, {L"2 - Center", false, L"2"},
                 {L"FixedSingle", false, L"FixedSingle"}, {L" 3 - Both ", false, L"3"},
                 {L"-1 - True", true, L"-1 - True"}, {L"app.ico", true, L"app.ico"}};
    // Without the builder flag only the part before " - " is applied, trimmed; an entry without "
    // - " is applied whole, and with the flag the entry goes through unchanged.
    for (const auto& c : cases) EXPECT_EQ(ListValueToApply(c.entry, c.builder), c.applied) << c.entry;
    const std::vector<std::wstring> entries = BooleanEntries();
    // An entry is found either by its full text or by its leading value alone, so "-1" and "-1 -
    // True" give the same index; empty text matches none.
    EXPECT_EQ(FindListEntry(entries, L"-1 - True"), 1);
    EXPECT_EQ(FindListEntry(entries, L"-1"), 1);
    EXPECT_EQ(FindListEntry(entries, L"0"), 0);
    EXPECT_EQ(FindListEntry(entries, L""), -1);
}

TEST(PropertyEditRules, ShownColoursAreReadBack) {
    const struct {
        const wchar_t* shown;
        std::uint32_t colour;
    } cases[] = {{L"RGB(0xC0,0x80,0x01)", 0x0180C0}, {L"RGB(FF,0,0)", 0x0000FF}, {L"RGB(0x10)", 0x000010},
                 {L"RGB(zz,0x20,0x30)", 0x302000},   {L"", 0},                   {L"RGB()", 0}};
    // The first component lands in the low byte: C0, 80, 01 become 0x0180C0. The 0x prefix is
    // optional, missing or unreadable components count as zero, and text with none gives 0.
    for (const auto& c : cases) EXPECT_EQ(ParseColourValue(c.shown), c.colour) << c.shown;
}

TEST(PropertyEditRules, HandlerNamesControlEntriesAndStatuses) {
    // The handler name is the text before the first parenthesis, trimmed; nothing before it gives
    // an empty name.
    EXPECT_EQ(HandlerFromBuilderAnswer(L"When_cmdOKClick("), L"When_cmdOKClick");
    EXPECT_EQ(HandlerFromBuilderAnswer(L" When_cmdOKClick (long x)"), L"When_cmdOKClick");
    EXPECT_EQ(HandlerFromBuilderAnswer(L"("), L"");
    EXPECT_EQ(ControlEntryText(L"cmdOK", L"Control!Button"), L"cmdOK - Control!Button");
    EXPECT_EQ(NameFromControlEntry(L"cmdOK - Control!Button"), L"cmdOK");
    // A control entry is split at its last " - ", so names that contain " - " survive.
    EXPECT_EQ(NameFromControlEntry(L"a - b - Form"), L"a - b");
    // Statuses print as uppercase 32-bit two's complement without leading zeros.
    EXPECT_EQ(StatusHex(-5), L"FFFFFFFB");
    EXPECT_EQ(StatusHex(26), L"1A");
    // The detail gets a capital first letter and a full stop and goes on a second line after CRLF.
    EXPECT_EQ(InvalidValueMessage(-5, L"the value must be a whole number"),
              L"Invalid property value (0xFFFFFFFB)\r\nThe value must be a whole number.");
    // An empty detail leaves just the one line, and this message has no 0x prefix.
    EXPECT_EQ(CannotSetMessage(-10, L""), L"Can not set property (FFFFFFF6)");
}

TEST(PropertyEditRules, TypeAheadFindsTheNextEntryByItsCharacter) {
    const std::vector<std::wstring> boolean = BooleanEntries();
    const std::vector<std::wstring> borders = {L"0 - None", L"1 - Fixed Single", L"2 - Sunken", L"(none)"};
    const struct {
        const std::vector<std::wstring>* entries;
        int current;
        wchar_t typed;
        int found;
    } cases[] = {{&boolean, 0, L'1', 1}, {&boolean, 1, L'0', 0}, {&boolean, 0, L't', 1}, {&boolean, -1, L'f', 0},
                 {&borders, 0, L'n', 3}, {&borders, 3, L'n', 0}, {&borders, 1, L'2', 2}, {&borders, 0, L'x', -1},
                 {&borders, 0, L's', 2}};
    // The search starts after current and wraps: 'n' from 0 finds "(none)" at 3, and from 3 comes
    // back to "0 - None". A current of -1 starts at the first entry. 's' finds "Sunken", so
    // "Single", the second word of entry 1, is not matched.
    for (const auto& c : cases)
        EXPECT_EQ(TypeAheadIndex(*c.entries, c.current, c.typed), c.found) << static_cast<char>(c.typed);
    // Codes 96 to 105 are the numeric-pad digit keys, 107 its plus and 111 its divide.
    EXPECT_EQ(NumericPadCharacter(96), L'0');
    EXPECT_EQ(NumericPadCharacter(105), L'9');
    EXPECT_EQ(NumericPadCharacter(107), L'+');
    EXPECT_EQ(NumericPadCharacter(108), L'\0');  // the separator key types nothing
    EXPECT_EQ(NumericPadCharacter(111), L'/');
}

TEST(PropertiesLayout, PartsFollowTheFrame) {
    // In tab mode the controls list has a two-pixel margin, and the tab area starts five pixels
    // below the 21-high list, reaching the bottom.
    const PropertiesPlaces tab = PlaceProperties(PropertiesFrame::Tab, 200, 400, 0, 21);
    EXPECT_EQ(tab.controls.left, 2);
    EXPECT_EQ(tab.controls.top, 2);
    EXPECT_EQ(tab.controls.right, 198);
    EXPECT_EQ(tab.tabs.top, 2 + 21 + 5);
    EXPECT_EQ(tab.tabs.bottom, 400);
    const PropertiesPlaces top = PlaceProperties(PropertiesFrame::Top, 200, 400, 16, 21);
    // With a top frame of 16 the list starts two pixels under it; a side frame of 12 moves the
    // list right and narrows it by the frame plus a four-pixel margin.
    EXPECT_EQ(top.controls.top, 18);
    EXPECT_EQ(top.frame.right, 200);
    EXPECT_EQ(top.frame.bottom, 16);
    const PropertiesPlaces side = PlaceProperties(PropertiesFrame::Side, 200, 400, 12, 21);
    EXPECT_EQ(side.controls.left, 14);
    EXPECT_EQ(side.controls.right, 14 + 200 - 12 - 4);
    EXPECT_EQ(side.frame.bottom, 400);
    // The text box sits three pixels into the cell and is 11 high; the list starts one pixel up
    // and four left and is five wider than the 124-pixel cell; the button takes the cell's right
    // edge, with delete just left of it.
    const EditorPlaces editors = PlaceEditors(GridRect{60, 36, 184, 54}, 14, 18);
    EXPECT_EQ(editors.text.left, 60);
    EXPECT_EQ(editors.text.top, 39);
    EXPECT_EQ(editors.text.bottom - editors.text.top, 11);
    EXPECT_EQ(editors.list.left, 56);
    EXPECT_EQ(editors.list.top, 35);
    EXPECT_EQ(editors.list.right - editors.list.left, 124 + 5);
    EXPECT_EQ(editors.select.right, 184);
    EXPECT_EQ(editors.select.bottom - editors.select.top, 18);
    EXPECT_EQ(editors.remove.right, editors.select.left);
}

TEST(Enumerator, RecordsCountFromOneAndParametersGrowToTheirPlace) {
    clsEnumerator enumerator;
    enumerator.StartPropertyEnumeration(2);
    // Right after starting, the count is 1, so a count is always one past the last record and
    // records are read from 1.
    EXPECT_EQ(enumerator.GetCount(), 1);
    enumerator.EnumProperties("(Name)", "cmdOK");
    enumerator.EnumProperties("___CClass", "CMain");
    enumerator.EnumEvents("Click", "When_cmdOKClick", -600);  // past the size: the table grows
    EXPECT_EQ(enumerator.GetCount(), 4);
    EXPECT_EQ(enumerator.GetName(1), "(Name)");
    EXPECT_EQ(enumerator.GetValue(3), "When_cmdOKClick");
    EXPECT_EQ(enumerator.GetDispId(3), -600);
    // Asking past the last record gives an empty name.
    EXPECT_EQ(enumerator.GetName(4), "");
    // Of the three records only "___CClass" starts with an underscore, leaving 2.
    EXPECT_EQ(enumerator.CountWithoutUnderscore(), 2);
    enumerator.StartPropertyEnumeration(1000);
    // Starting again drops the earlier records; list values are recorded with an empty name.
    enumerator.EnumValuesForProperty("0 - False");
    EXPECT_EQ(enumerator.GetCount(), 2);
    EXPECT_EQ(enumerator.GetName(1), "");
    EXPECT_EQ(enumerator.GetValue(1), "0 - False");
    EXPECT_EQ(enumerator.GetEventParams(), nullptr);
    enumerator.EnumEventParams(2, "Y", 3, "");
    ASSERT_NE(enumerator.GetEventParams(), nullptr);
    ASSERT_EQ(enumerator.GetEventParams()->size(), 3u);
    // Growing to index 2 makes three parameters, and the numeric type is kept as text.
    EXPECT_EQ((*enumerator.GetEventParams())[2].type, "3");
    enumerator.PrepareEnumParams();
    EXPECT_EQ(enumerator.GetEventParams(), nullptr);
}

// ---- several controls shown as one ----

namespace {

// The three controls share left 10 and height 25 but have widths 80, 90 and 100; the third is a
// label, the other two buttons.
struct ThreeControls {
    corvane::FormDocument document;
    std::vector<corvane::PropertySet> sets;
    ThreeControls() {
        const int widths[] = {80, 90, 100};
        for (int i = 0; i < 3; ++i) {
            const corvane::ControlId id =
                corvane::CreateControl(document, i == 2 ? "Control!Label" : "Control!Button",
                                       corvane::Rect{10, 10 + 40 * i, 10 + widths[i], 35 + 40 * i});
            sets.emplace_back(document, id);
        }
    }
    std::vector<std::string> Values(const char* name) const {
        std::vector<std::string> values;
        for (const auto& set : sets) values.push_back(set.GetPropertyValue(name));
        return values;
    }
};

// Records run from 1 to one less than the count.
std::vector<std::string> Names(const clsEnumerator& enumerator) {
    std::vector<std::string> names;
    for (int i = 1; i < enumerator.GetCount(); ++i) names.push_back(enumerator.GetName(i));
    return names;
}

// "<absent>" marks a property with no row, unlike an empty value, which marks values that differ.
std::string ValueOf(const clsEnumerator& enumerator, const std::string& name) {
    for (int i = 1; i < enumerator.GetCount(); ++i)
        if (enumerator.GetName(i) == name) return enumerator.GetValue(i);
    return "<absent>";
}

}  // namespace

// Only properties every control has are shown, in the first control's order; where values differ
// the row is empty.
TEST(SeveralControls, ShowTheirCommonPropertiesWithDifferingValuesEmpty) {
    ThreeControls form;
    PropertyTarget target(form.sets);
    clsEnumerator rows;
    target.EnumerateProperties(rows);
    // The target counts properties without the enumerator's extra slot.
    EXPECT_EQ(target.PropertyCount(), rows.GetCount() - 1);
    const std::vector<std::string> names = Names(rows);
    EXPECT_EQ(ValueOf(rows, "(Width)"), "");
    EXPECT_EQ(ValueOf(rows, "(Height)"), "25");
    EXPECT_EQ(ValueOf(rows, "(Left)"), "10");
    EXPECT_EQ(ValueOf(rows, "(Name)"), "<absent>");            // a name belongs to one control
    EXPECT_EQ(ValueOf(rows, "PicturePosition"), "<absent>");   // buttons only
    EXPECT_EQ(ValueOf(rows, "Caption"), "");                   // each its own name
    EXPECT_EQ(names.front(), "(Top)");                         // in the first control's order
    // A property missing from one control has no type at all, -1, and several controls show no
    // events.
    EXPECT_EQ(target.GetPropertyType("PicturePosition"), -1);
    EXPECT_EQ(target.EventCount(), 0);
}

TEST(SeveralControls, OneValueSetsThemAllAsOneStepOrNoneOfThem) {
    ThreeControls form;
    PropertyTarget target(form.sets);
    const std::size_t steps = form.document.History().UndoCount();
    // One value goes to all three controls as a single undo step, so one Undo restores all three
    // widths.
    EXPECT_EQ(target.SetPropertyValue("(Width)", "120"), corvane::kSetOk);
    EXPECT_EQ(form.Values("(Width)"), (std::vector<std::string>{"120", "120", "120"}));
    EXPECT_EQ(form.document.History().UndoCount(), steps + 1);
    ASSERT_TRUE(form.document.Undo());
    EXPECT_EQ(form.Values("(Width)"), (std::vector<std::string>{"80", "90", "100"}));
    // "2" is an alignment a label has and a check box has not: refused for all.
    corvane::PropertySet check(form.document, corvane::CreateControl(form.document, "Control!CheckBox",
                                                                     corvane::Rect{200, 10, 300, 27}));
    PropertyTarget mixed(std::vector<corvane::PropertySet>{form.sets[2], check});
    const std::string before = form.sets[2].GetPropertyValue("Alignment");
    EXPECT_LT(mixed.SetPropertyValue("Alignment", "2"), 0);
    EXPECT_EQ(form.sets[2].GetPropertyValue("Alignment"), before);
    clsEnumerator values;
    values.StartPropertyEnumeration(1000);
    // The list of values offered is the set both controls accept.
    ASSERT_TRUE(mixed.EnumeratePropertyValues("Alignment", values));
    EXPECT_EQ(values.GetCount() - 1, 2);  // only "0 - Left" and "1 - Right" are common
    // A width one control refuses leaves every width as it was, and names cannot be set for
    // several controls at once.
    EXPECT_LT(target.SetPropertyValue("(Width)", "-4"), 0);
    EXPECT_EQ(form.Values("(Width)"), (std::vector<std::string>{"80", "90", "100"}));
    EXPECT_LT(target.SetPropertyValue("(Name)", "cmdSame"), 0);
}
