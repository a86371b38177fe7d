/*
 * Holds the designer's constant description of the built-in control kinds, the shape kinds and the
 * form. Each kind has an ordered table of property definitions and a list of events. Small
 * constexpr builders create the property definitions, and value-list properties point at choice
 * tables whose entries name style and extended-style bits. Styled properties also carry the masks
 * of the bits they set. The functions at the end return spans and pointers into these static
 * tables, and they match property and event names exactly first, then ignoring ASCII case.
 */
#include "quil/form/ControlKinds.h"

#include <algorithm>
#include <array>

namespace quil::form {
namespace {

// Windows style bits the designer derives from properties (as winuser.h names them; this
// unit is portable and includes no Windows header).
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_VSCROLL = 0x00200000;
constexpr std::uint32_t WS_HSCROLL = 0x00100000;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr std::uint32_t ES_MULTILINE = 0x0004;
constexpr std::uint32_t ES_PASSWORD = 0x0020;
constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr std::uint32_t ES_READONLY = 0x0800;
constexpr std::uint32_t ES_WANTRETURN = 0x1000;
constexpr std::uint32_t BS_CHECKBOX_AUTO = 0x0003;
constexpr std::uint32_t BS_RADIOBUTTON = 0x0004;
constexpr std::uint32_t BS_GROUPBOX = 0x0007;
constexpr std::uint32_t BS_OWNERDRAW = 0x000B;
constexpr std::uint32_t BS_LEFTTEXT = 0x0020;
// The label's Alignment mask 0xF covers every bit its four choices use; SS_LEFTNOWORDWRAP, 0xC, is
// the widest.
constexpr std::uint32_t SS_LEFT = 0x0000, SS_CENTER = 0x0001, SS_RIGHT = 0x0002, SS_LEFTNOWORDWRAP = 0x000C;
// CBS_DROPDOWNLIST is CBS_SIMPLE | CBS_DROPDOWN (1 | 2 = 3), so the three combo styles are values
// of one two-bit field rather than separate flags. The combo Style mask therefore spells out 0x3.
constexpr std::uint32_t CBS_SIMPLE = 0x0001, CBS_DROPDOWN = 0x0002, CBS_DROPDOWNLIST = 0x0003;
constexpr std::uint32_t CBS_AUTOHSCROLL = 0x0040, CBS_SORT = 0x0100;
constexpr std::uint32_t LBS_SORT = 0x0002, LBS_MULTIPLESEL = 0x0008, LBS_EXTENDEDSEL = 0x0800;

// Main is the default section in every builder. User marks the second group of properties.
constexpr auto Main = PropertySection::Main;
constexpr auto User = PropertySection::User;

// ---- value lists ----

constexpr PropertyChoice kBoolean[] = {{"0 - False", 0, 0}, {"-1 - True", 0, 0}};
// The entries follow their numbered text, not their bit values: "0 - Left" uses SS_LEFTNOWORDWRAP,
// and "3 - Left Wordwrap" uses SS_LEFT, which is 0.
constexpr PropertyChoice kLabelAlignment[] = {
    {"0 - Left", SS_LEFTNOWORDWRAP, 0}, {"1 - Right", SS_RIGHT, 0},
    {"2 - Center", SS_CENTER, 0}, {"3 - Left Wordwrap", SS_LEFT, 0}};
constexpr PropertyChoice kButtonAlignment[] = {{"0 - Left", 0, 0}, {"1 - Right", BS_LEFTTEXT, 0}};
constexpr PropertyChoice kPlainBorder[] = {{"0 - None", 0, 0}, {"1 - Fixed Single", WS_BORDER, 0}};
// Fixed Single and Sunken both set WS_BORDER; Sunken also sets the client edge.
constexpr PropertyChoice kEditBorder[] = {
    {"0 - None", 0, 0}, {"1 - Fixed Single", WS_BORDER, 0}, {"2 - Sunken", WS_BORDER, WS_EX_CLIENTEDGE}};
constexpr PropertyChoice kLocked[] = {{"0 - False", 0, 0}, {"-1 - True", ES_READONLY, 0}};
// True sets the same three bits that the text box's MultiLine mask names.
constexpr PropertyChoice kMultiLine[] = {
    {"0 - False", 0, 0}, {"-1 - True", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0}};
constexpr PropertyChoice kScrollBars[] = {
    {"0 - None", 0, 0}, {"1 - Horizontal", WS_HSCROLL, 0}, {"2 - Vertical", WS_VSCROLL, 0},
    {"3 - Both", WS_HSCROLL | WS_VSCROLL, 0}};
// Every form scroll-bar choice has 0 style bits.
constexpr PropertyChoice kFormScrollBars[] = {
    {"0 - None", 0, 0}, {"1 - Horizontal", 0, 0}, {"2 - Vertical", 0, 0}, {"3 - Both", 0, 0}};
constexpr PropertyChoice kImageScale[] = {{"0 - No scale", 0, 0}, {"1 - Stretch", 0, 0}, {"2 - Zoom", 0, 0}};
constexpr PropertyChoice kPicturePosition[] = {
    {"0 - Top", 0, 0}, {"1 - Left", 0, 0}, {"2 - Right", 0, 0}, {"3 - Bottom", 0, 0}};
constexpr PropertyChoice kCheckValue[] = {{"0 - Unchecked", 0, 0}, {"1 - Checked", 0, 0}, {"2 - Grayed", 0, 0}};
constexpr PropertyChoice kComboStyle[] = {
    {"0 - Dropdown Combo", CBS_DROPDOWN | CBS_AUTOHSCROLL, 0}, {"1 - Simple Combo", CBS_SIMPLE | CBS_AUTOHSCROLL, 0},
    {"2 - Dropdown List", CBS_DROPDOWNLIST, 0}};
constexpr PropertyChoice kComboSorted[] = {{"0 - False", 0, 0}, {"-1 - True", CBS_SORT, 0}};
constexpr PropertyChoice kListSorted[] = {{"0 - False", 0, 0}, {"-1 - True", LBS_SORT, 0}};
constexpr PropertyChoice kMultiSelect[] = {
    {"0 - None", 0, 0}, {"1 - Simple", LBS_MULTIPLESEL, 0}, {"2 - Extended", LBS_EXTENDEDSEL, 0}};
constexpr PropertyChoice kLineStyle[] = {
    {"1 - Horizontal", 0, 0}, {"2 - Vertical", 0, 0}, {"3 - Down diagonal", 0, 0}, {"4 - Up diagonal", 0, 0}};
// The form's border choices are plain names with no number in front.
constexpr PropertyChoice kFormBorder[] = {{"FixedSingle", 0, 0}, {"None", 0, 0}};

// ---- property builders ----

constexpr PropertyDef Prop(const char* name, int type, const char* value, PropertySection section = Main) {
    // Prop, Choice and Styled all pass true for writtenForNew; only Optional turns it off.
    return PropertyDef{name, type, value, section, true, {}, 0, 0, 0};
}
constexpr PropertyDef Choice(const char* name, int type, const char* value, std::span<const PropertyChoice> choices,
                             PropertySection section = Main) {
    // Choice gives a value list with style masks of 0.
    return PropertyDef{name, type, value, section, true, choices, 0, 0, 0};
}
constexpr PropertyDef Styled(const char* name, int type, const char* value, std::span<const PropertyChoice> choices,
                             std::uint32_t styleMask, std::uint32_t exStyleMask = 0) {
    // Styled always puts the property in the Main section.
    return PropertyDef{name, type, value, Main, true, choices, styleMask, exStyleMask, 0};
}
constexpr PropertyDef Optional(PropertyDef def) {
    // Optional works on a copy, so the definition passed in keeps its flag.
    def.writtenForNew = false;
    return def;
}

constexpr PropertyDef Name() { return Prop("(Name)", kTypeText, ""); }
constexpr PropertyDef Top() { return Prop("(Top)", kTypeInteger, "0"); }
constexpr PropertyDef Left() { return Prop("(Left)", kTypeInteger, "0"); }
constexpr PropertyDef Height(const char* value) { return Prop("(Height)", kTypeInteger, value); }
constexpr PropertyDef Width(const char* value) { return Prop("(Width)", kTypeInteger, value); }
constexpr PropertyDef BackColor(const char* value = "15790320") { return Prop("BackColor", kTypeColour, value); }
constexpr PropertyDef ForeColor() { return Prop("ForeColor", kTypeColour, "0"); }
constexpr PropertyDef Font() { return Prop("Font", kTypeFont, "BeginFont"); }
constexpr PropertyDef Caption() { return Prop("Caption", kTypeText, ""); }
constexpr PropertyDef Enabled() { return Choice("Enabled", kTypeBoolean, "-1", kBoolean); }
// Here MiscBits are read-only; kGeneric replaces them with editable integers.
constexpr PropertyDef MiscBits1(const char* value) { return Prop("MiscBits1", kTypeReadOnly, value); }
constexpr PropertyDef MiscBits2(const char* value) { return Prop("MiscBits2", kTypeReadOnly, value); }
constexpr PropertyDef ControlClass() { return Prop("(ControlClass)", kTypeText, "<default>", User); }
// A new control's TabIndex is the next free one; the table's value is a placeholder.
constexpr PropertyDef TabIndex() { return Prop("TabIndex", kTypeInteger, "0", User); }
// The default differs by kind: labels pass "0 - False", and the focusable controls pass "-1 -
// True".
constexpr PropertyDef TabStop(const char* value) { return Choice("TabStop", kTypeBoolean, value, kBoolean, User); }
constexpr PropertyDef Tag() { return Prop("Tag", kTypeText, "", User); }
// Visible's default is the full choice text, while Enabled's default is just "-1".
constexpr PropertyDef Visible() { return Choice("Visible", kTypeBoolean, "-1 - True", kBoolean, User); }

// ---- events ----

constexpr EventParam kMouseParams[] = {
    {"Button", "long", 3}, {"Shift", "long", 3}, {"X", "long", 3}, {"Y", "long", 3}};
// The key events pass their values by reference: a handler that sets the code to 0
// swallows the key.
constexpr EventParam kKeyParams[] = {{"KeyCode", "long*", 0x4003}, {"KeyData", "long*", 0x4003}};
// KeyPress has one by-reference parameter where the other key events have two.
constexpr EventParam kKeyPressParams[] = {{"KeyAscii", "long*", 0x4003}};

constexpr EventDef Event(const char* name, int dispId, std::span<const EventParam> params = {}) {
    // Control events name no member function and return void. FormEvent is the variant that names
    // a QuilWindow member.
    return EventDef{name, dispId, "void", nullptr, params};
}
// Each event keeps its dispatch id from the matching kEvent constant.
constexpr EventDef kChange = Event("Change", kEventChange);
constexpr EventDef kClick = Event("Click", kEventClick);
constexpr EventDef kDblClick = Event("DblClick", kEventDblClick);
constexpr EventDef kGotFocus = Event("GotFocus", kEventGotFocus);
constexpr EventDef kKeyDown = Event("KeyDown", kEventKeyDown, kKeyParams);
constexpr EventDef kKeyPress = Event("KeyPress", kEventKeyPress, kKeyPressParams);
constexpr EventDef kKeyUp = Event("KeyUp", kEventKeyUp, kKeyParams);
constexpr EventDef kLostFocus = Event("LostFocus", kEventLostFocus);
constexpr EventDef kMouseDown = Event("MouseDown", kEventMouseDown, kMouseParams);
constexpr EventDef kMouseElsewhere = Event("MouseElsewhere", kEventMouseElsewhere);
constexpr EventDef kMouseMove = Event("MouseMove", kEventMouseMove, kMouseParams);
constexpr EventDef kMouseUp = Event("MouseUp", kEventMouseUp, kMouseParams);

// Windowless kinds and frames take no focus: mouse events only.
constexpr EventDef kMouseEvents[] = {kDblClick, kMouseDown, kMouseElsewhere, kMouseMove, kMouseUp};
// Every subclassed windowed control.
constexpr EventDef kWindowedEvents[] = {kDblClick, kGotFocus,  kKeyDown,        kKeyPress,  kKeyUp,
                                        kLostFocus, kMouseDown, kMouseElsewhere, kMouseMove, kMouseUp};
// This is the windowed list with Click added. kChangeEvents adds Change instead, and kComboEvents
// adds both. All of these lists stay in alphabetical order.
constexpr EventDef kClickEvents[] = {kClick,     kDblClick,  kGotFocus,       kKeyDown,   kKeyPress, kKeyUp,
                                     kLostFocus, kMouseDown, kMouseElsewhere, kMouseMove, kMouseUp};
constexpr EventDef kChangeEvents[] = {kChange,    kDblClick,  kGotFocus,       kKeyDown,   kKeyPress, kKeyUp,
                                      kLostFocus, kMouseDown, kMouseElsewhere, kMouseMove, kMouseUp};
constexpr EventDef kComboEvents[] = {kChange,   kClick,     kDblClick,  kGotFocus,       kKeyDown,   kKeyPress,
                                     kKeyUp,    kLostFocus, kMouseDown, kMouseElsewhere, kMouseMove, kMouseUp};

// ---- the kinds ----

constexpr PropertyDef kLabel[] = {
    Name(), Top(), Left(), Height("17"), Width("100"),
    Styled("Alignment", kTypeValueList, "3 - Left Wordwrap", kLabelAlignment, 0xF),
    Choice("AutoSize", kTypeBoolean, "0", kBoolean),
    BackColor(),
    Choice("BorderStyle", kTypeValueList, "0 - None", kPlainBorder),
    Enabled(), Font(), ForeColor(), Caption(), MiscBits1("0"), MiscBits2("0"),
    ControlClass(), TabIndex(), TabStop("0 - False"), Tag(), Visible()};

// The image has no Enabled, Font, TabIndex or TabStop, which matches its mouse-only events.
constexpr PropertyDef kImage[] = {
    Name(), Top(), Left(), Height("48"), Width("48"),
    BackColor(), Prop("Picture", kTypePicture, ""), Choice("ImageScale", kTypeValueList, "0 - No scale", kImageScale),
    MiscBits1("0"), MiscBits2("0"),
    ControlClass(), Tag(), Visible()};

// PasswordChar is free text with no choice list, so it is written in full. That puts ES_PASSWORD
// both in its style mask and in its last field, which every builder leaves 0.
constexpr PropertyDef kTextBox[] = {
    Name(), Top(), Left(), Height("21"), Width("120"),
    BackColor("16777215"),
    Styled("BorderStyle", kTypeValueList, "2 - Sunken", kEditBorder, WS_BORDER, WS_EX_CLIENTEDGE),
    Enabled(), Font(), ForeColor(),
    Styled("Locked", kTypeBoolean, "0", kLocked, ES_READONLY),
    Styled("MultiLine", kTypeBoolean, "0", kMultiLine, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN),
    PropertyDef{"PasswordChar", kTypeText, "", Main, true, {}, ES_PASSWORD, 0, ES_PASSWORD},
    Styled("ScrollBars", kTypeValueList, "0 - None", kScrollBars, WS_HSCROLL | WS_VSCROLL),
    Prop("Text", kTypeText, ""),
    MiscBits1("8388736"),  // WS_BORDER | ES_AUTOHSCROLL
    MiscBits2("512"),      // WS_EX_CLIENTEDGE
    ControlClass(), TabIndex(), TabStop("-1 - True"), Tag(), Visible()};
// WS_BORDER 0x00800000 (8388608) plus ES_AUTOHSCROLL 0x80 (128) gives 8388736, the text of
// MiscBits1 above.
static_assert((WS_BORDER | ES_AUTOHSCROLL) == 8388736u);

// The frame's MiscBits1 "7" is BS_GROUPBOX, checked by the assertion below. The frame has no
// TabIndex or TabStop.
constexpr PropertyDef kFrame[] = {
    Name(), Top(), Left(), Height("100"), Width("150"),
    BackColor(), Caption(), Enabled(), Font(), ForeColor(), MiscBits1("7"), MiscBits2("0"),
    ControlClass(), Tag(), Visible()};
static_assert(BS_GROUPBOX == 7u);

// Picture is Optional, so it is not written for a new button. Cancel and Default sit in the User
// section.
constexpr PropertyDef kButton[] = {
    Name(), Top(), Left(), Height("25"), Width("80"),
    BackColor(), Caption(), Enabled(), Font(), ForeColor(),
    Choice("PicturePosition", kTypeValueList, "0 - Top", kPicturePosition),
    MiscBits1("11"),  // owner-drawn; the runtime clears it for a button without a picture
    MiscBits2("0"),
    Optional(Prop("Picture", kTypePicture, "")),
    ControlClass(), TabIndex(), TabStop("-1 - True"), Tag(), Visible(),
    Choice("Cancel", kTypeBoolean, "0 - False", kBoolean, User),
    Choice("Default", kTypeBoolean, "0 - False", kBoolean, User)};
static_assert(BS_OWNERDRAW == 11u);

// Value uses the three-state list but defaults to the bare text "0".
constexpr PropertyDef kCheckBox[] = {
    Name(), Top(), Left(), Height("17"), Width("100"),
    Styled("Alignment", kTypeValueList, "0 - Left", kButtonAlignment, BS_LEFTTEXT),
    BackColor(), Caption(),
    Choice("Value", kTypeValueList, "0", kCheckValue),
    Enabled(), Font(), ForeColor(),
    MiscBits1("3"),  // BS_AUTOCHECKBOX
    MiscBits2("0"),
    ControlClass(), TabIndex(), TabStop("-1 - True"), Tag(), Visible()};
static_assert(BS_CHECKBOX_AUTO == 3u);

constexpr PropertyDef kRadioButton[] = {
    Name(), Top(), Left(), Height("17"), Width("100"),
    Styled("Alignment", kTypeValueList, "0 - Left", kButtonAlignment, BS_LEFTTEXT),
    BackColor(),
    Styled("BorderStyle", kTypeValueList, "0 - None", kPlainBorder, WS_BORDER),
    Caption(), Enabled(), Font(), ForeColor(),
    Choice("Group", kTypeBoolean, "0", kBoolean),
    Choice("Value", kTypeBoolean, "0", kBoolean),
    MiscBits1("4"),  // BS_RADIOBUTTON
    MiscBits2("0"),
    ControlClass(), TabIndex(), TabStop("-1 - True"), Tag(), Visible()};
static_assert(BS_RADIOBUTTON == 4u);

// The Style default "2 - Dropdown List" agrees with MiscBits1 "3", which is CBS_DROPDOWNLIST.
constexpr PropertyDef kComboBox[] = {
    Name(), Top(), Left(), Height("21"), Width("120"),
    BackColor("16777215"), Enabled(), Font(), ForeColor(),
    Styled("Sorted", kTypeBoolean, "0", kComboSorted, CBS_SORT),
    Styled("Style", kTypeValueList, "2 - Dropdown List", kComboStyle, 0x3 | CBS_AUTOHSCROLL),
    Prop("Text", kTypeText, ""),
    MiscBits1("3"),  // CBS_DROPDOWNLIST
    MiscBits2("0"),
    ControlClass(), TabIndex(), TabStop("-1 - True"), Tag(), Visible()};

// The MultiSelect mask covers both multi-selection bits, so choosing one clears the other.
constexpr PropertyDef kListBox[] = {
    Name(), Top(), Left(), Height("80"), Width("120"),
    BackColor("16777215"), Enabled(), Font(), ForeColor(),
    Styled("MultiSelect", kTypeValueList, "0 - None", kMultiSelect, LBS_MULTIPLESEL | LBS_EXTENDEDSEL),
    Styled("Sorted", kTypeBoolean, "0", kListSorted, LBS_SORT),
    MiscBits1("8388608"),  // WS_BORDER
    MiscBits2("512"),      // WS_EX_CLIENTEDGE
    ControlClass(), TabIndex(), TabStop("-1 - True"), Tag(), Visible()};

// The two scroll bars share one table that differs only in size. The 18 in the array type must
// equal the number of entries listed.
constexpr std::array<PropertyDef, 18> ScrollBar(const char* height, const char* width) {
    return {Name(), Top(), Left(), Height(height), Width(width), Enabled(),
            Prop("Min", kTypeInteger, "0"), Prop("Max", kTypeInteger, "32767"), Prop("Value", kTypeInteger, "0"),
            Prop("SmallChange", kTypeInteger, "1"), Prop("LargeChange", kTypeInteger, "1"),
            MiscBits1("0"), MiscBits2("0"),
            ControlClass(), TabIndex(), TabStop("-1 - True"), Tag(), Visible()};
}
constexpr auto kHScroll = ScrollBar("17", "120");
// Height and width are swapped: the vertical bar is 120 tall and 17 wide.
constexpr auto kVScroll = ScrollBar("120", "17");

// A generic control's window class comes from the form's C++ code; its styles are typed in.
constexpr PropertyDef kGeneric[] = {
    Name(), Top(), Left(), Height("50"), Width("100"),
    BackColor(), Enabled(), Font(), ForeColor(),
    Prop("MiscBits1", kTypeInteger, "0"), Prop("MiscBits2", kTypeInteger, "0"),
    ControlClass(), TabIndex(), TabStop("-1 - True"), Tag(), Visible()};

// The line has no TabIndex, Tag or Visible, and its kKinds entry gives it no events.
constexpr PropertyDef kLine[] = {
    Name(), Top(), Left(), Height("1"), Width("100"),
    Prop("BorderColor", kTypeColour, "0"), Prop("BorderWidth", kTypeInteger, "1"),
    Choice("LineStyle", kTypeValueList, "1", kLineStyle)};

// The three closed shapes share these builders for fill, border colour and border width.
constexpr PropertyDef ShapeFill() { return Prop("FillColor", kTypeColour, "16777215"); }
constexpr PropertyDef ShapeBorder() { return Prop("BorderColor", kTypeColour, "0"); }
// Negative: no outline.
constexpr PropertyDef ShapeBorderWidth() { return Prop("BorderWidth", kTypeInteger, "1"); }

constexpr PropertyDef kCircle[] = {Name(), Top(), Left(), Height("60"), Width("60"),
                                   ShapeFill(), ShapeBorder(), ShapeBorderWidth()};
// The rectangle differs from the circle only in its default width, 100.
constexpr PropertyDef kRect[] = {Name(), Top(), Left(), Height("60"), Width("100"),
                                 ShapeFill(), ShapeBorder(), ShapeBorderWidth()};
constexpr PropertyDef kRoundRect[] = {Name(), Top(), Left(), Height("60"), Width("100"),
                                      ShapeFill(), ShapeBorder(), ShapeBorderWidth()};
// Points relative to the shape's left and top: "x,y,f" separated by ";", f non-zero when a
// line is drawn to the next point.
constexpr PropertyDef kPoly[] = {Name(), Top(), Left(), Height("60"), Width("60"),
                                 ShapeBorder(), ShapeBorderWidth(),
                                 Prop("Points", kTypeText, "0,59,1;30,0,1;59,59,1;0,59,0")};

// Each entry is a key, a name, a class (null for shapes), a name prefix, a family, a number, and a
// default width and height. In every entry the two sizes match the Width and Height defaults of
// its own table; for example, the vertical scroll bar's 17 and 120 match Width("17") and
// Height("120"). FindControlKind searches these entries in order.
constexpr ControlKind kKinds[] = {
    {"Control!Label", "Label", "QuilLabel", "lbl", KindFamily::Control, 0, 100, 17, kLabel, kMouseEvents},
    {"Control!Image", "Image", "QuilImage", "img", KindFamily::Control, 0, 48, 48, kImage, kMouseEvents},
    {"Control!TextBox", "TextBox", "QuilTextBox", "txt", KindFamily::Control, 0, 120, 21, kTextBox, kChangeEvents},
    {"Control!Frame", "Frame", "QuilFrame", "fra", KindFamily::Control, 0, 150, 100, kFrame, kMouseEvents},
    {"Control!Button", "Button", "QuilButton", "cmd", KindFamily::Control, 0, 80, 25, kButton, kClickEvents},
    {"Control!CheckBox", "CheckBox", "QuilCheckBox", "chk", KindFamily::Control, 0, 100, 17, kCheckBox, kClickEvents},
    {"Control!RadioButton", "RadioButton", "QuilRadioButton", "rb", KindFamily::Control, 0, 100, 17, kRadioButton,
     kClickEvents},
    {"Control!ComboBox", "ComboBox", "QuilComboBox", "cb", KindFamily::Control, 0, 120, 21, kComboBox, kComboEvents},
    {"Control!ListBox", "ListBox", "QuilListBox", "lst", KindFamily::Control, 0, 120, 80, kListBox, kClickEvents},
    {"Control!HScroll", "HScroll", "QuilHScroll", "hsb", KindFamily::Control, 0, 120, 17, kHScroll, kChangeEvents},
    {"Control!VScroll", "VScroll", "QuilVScroll", "vsb", KindFamily::Control, 0, 17, 120, kVScroll, kChangeEvents},
    {"Control!Generic", "Generic", "QuilGenericControl", "gen", KindFamily::Control, 0, 100, 50, kGeneric,
     kWindowedEvents},
    {"Shape!Line", "Line", nullptr, "lin", KindFamily::Shape, 2, 100, 1, kLine, {}},
    {"Shape!Circle", "Circle", nullptr, "cir", KindFamily::Shape, 1, 60, 60, kCircle, {}},
    {"Shape!Rect", "Rect", nullptr, "shp", KindFamily::Shape, 3, 100, 60, kRect, {}},
    {"Shape!RoundRect", "RoundRect", nullptr, "rrc", KindFamily::Shape, 5, 100, 60, kRoundRect, {}},
    {"Shape!Poly", "Poly", nullptr, "ply", KindFamily::Shape, 4, 60, 60, kPoly, {}},
};

// ---- the form ----

constexpr PropertyDef kFormProperties[] = {
    Name(), Top(), Left(), Height("300"), Width("400"),
    BackColor(), ForeColor(), Font(),
    Choice("ScrollBars", kTypeValueList, "0", kFormScrollBars),
    Caption(),
    Prop("StartMode", kTypeInteger, "0"),
    Prop("BorderWidth", kTypeInteger, "1"),
    Optional(Prop("Picture", kTypePicture, "")),
    Choice("BorderStyle", kTypeValueList, "FixedSingle", kFormBorder, User),
    Choice("ControlButton", kTypeBoolean, "-1", kBoolean, User),
    Choice("MaxButton", kTypeBoolean, "-1", kBoolean, User),
    Choice("MinButton", kTypeBoolean, "-1", kBoolean, User),
    Prop("Icon", kTypeBuilder, "<none>", User),
    Prop("Menu", kTypeBuilder, "", User),
    Prop("___CClass", kTypeText, "", User)};

// Form event parameters are typed as C++ parameter lists rather than by-reference marks.
constexpr EventParam kCreateParams[] = {{"params", "CREATESTRUCTA&", 0}};
constexpr EventParam kPaintParams[] = {{"dc", "HDC", 0},      {"left", "int", 0},   {"top", "int", 0},
                                       {"right", "int", 0},   {"bottom", "int", 0}, {"erase", "BOOL", 0}};
constexpr EventParam kWindowProcParams[] = {
    {"window", "HWND", 0}, {"message", "UINT", 0}, {"w", "WPARAM", 0}, {"l", "LPARAM", 0}};
constexpr EventParam kReaderParams[] = {{"reader", "QuilFormReader*", 0}};
constexpr EventParam kCreateStructParams[] = {{"create", "CREATESTRUCTA*", 0}};
constexpr EventParam kActivateParams[] = {{"state", "UINT", 0}, {"minimised", "BOOL", 0}, {"other", "HWND", 0}};
constexpr EventParam kTimerParams[] = {{"id", "UINT_PTR", 0}, {"l", "LPARAM", 0}};
constexpr EventParam kDcParams[] = {{"dc", "HDC", 0}};
constexpr EventParam kMessageParams[] = {{"w", "WPARAM", 0}, {"l", "LPARAM", 0}};
constexpr EventParam kMenuPopupParams[] = {{"menu", "HMENU", 0}, {"index", "UINT", 0}, {"systemMenu", "BOOL", 0}};
constexpr EventParam kCommandParams[] = {{"code", "UINT", 0}, {"id", "UINT", 0}, {"control", "HWND", 0}};
constexpr EventParam kSizeParams[] = {{"type", "UINT", 0}, {"width", "int", 0}, {"height", "int", 0}};
constexpr EventParam kMoveParams[] = {{"x", "int", 0}, {"y", "int", 0}};
constexpr EventParam kFocusParams[] = {{"other", "HWND", 0}};
constexpr EventParam kFormKeyParams[] = {{"key", "UINT", 0}, {"flags", "UINT", 0}};
constexpr EventParam kCharParams[] = {{"character", "UINT", 0}, {"flags", "UINT", 0}};
constexpr EventParam kFormMouseParams[] = {{"keys", "UINT", 0}, {"x", "int", 0}, {"y", "int", 0}};
constexpr EventParam kSetCursorParams[] = {{"window", "HWND", 0}, {"hitTest", "UINT", 0}, {"mouseMessage", "UINT", 0}};
constexpr EventParam kScrollParams[] = {{"code", "UINT", 0}, {"position", "int", 0}, {"scrollBar", "HWND", 0}};

constexpr EventDef FormEvent(const char* name, const char* returnType, const char* member,
                             std::span<const EventParam> params = {}) {
    // Form events carry dispatch id 0 and name the QuilWindow member that handles them.
    return EventDef{name, 0, returnType, member, params};
}

// The four the form description names first, then the other messages QuilWindow offers
// as virtual operations.
constexpr EventDef kFormEvents[] = {
    FormEvent("LoadWindow", "void", "LoadWindow"),
    FormEvent("PreCreateWindow", "BOOL", "PreCreateWindow", kCreateParams),
    FormEvent("WM_PAINT", "void", "OnPaint", kPaintParams),
    FormEvent("OtherEvent", "LRESULT", "DefQuilWindowProc", kWindowProcParams),
    FormEvent("LoadControls", "BOOL", "OnLoadControls", kReaderParams),
    FormEvent("WM_CREATE", "int", "OnCreate", kCreateStructParams),
    FormEvent("WM_CLOSE", "BOOL", "OnClose"),
    FormEvent("WM_DESTROY", "BOOL", "OnDestroy"),
    FormEvent("WM_ACTIVATE", "void", "OnActivate", kActivateParams),
    FormEvent("WM_TIMER", "void", "OnTimer", kTimerParams),
    FormEvent("WM_ERASEBKGND", "void", "OnEraseBackground", kDcParams),
    FormEvent("WM_INITDIALOG", "LRESULT", "OnInitDialog", kMessageParams),
    FormEvent("WM_INITMENUPOPUP", "void", "OnInitMenuPopup", kMenuPopupParams),
    FormEvent("WM_COMMAND", "void", "OnCommand", kCommandParams),
    FormEvent("WM_SIZE", "void", "OnSize", kSizeParams),
    FormEvent("WM_MOVE", "void", "OnMove", kMoveParams),
    FormEvent("WM_SETFOCUS", "void", "OnSetFocus", kFocusParams),
    FormEvent("WM_KILLFOCUS", "void", "OnKillFocus", kFocusParams),
    FormEvent("WM_KEYDOWN", "void", "OnKeyDown", kFormKeyParams),
    FormEvent("WM_KEYUP", "void", "OnKeyUp", kFormKeyParams),
    FormEvent("WM_CHAR", "void", "OnChar", kCharParams),
    FormEvent("WM_LBUTTONDOWN", "void", "OnLButtonDown", kFormMouseParams),
    FormEvent("WM_LBUTTONUP", "void", "OnLButtonUp", kFormMouseParams),
    FormEvent("WM_LBUTTONDBLCLK", "void", "OnLButtonDblClk", kFormMouseParams),
    FormEvent("WM_MOUSEMOVE", "void", "OnMouseMove", kFormMouseParams),
    FormEvent("WM_RBUTTONDOWN", "void", "OnRButtonDown", kFormMouseParams),
    FormEvent("WM_RBUTTONUP", "void", "OnRButtonUp", kFormMouseParams),
    FormEvent("WM_RBUTTONDBLCLK", "void", "OnRButtonDblClk", kFormMouseParams),
    FormEvent("WM_SETCURSOR", "BOOL", "OnSetCursor", kSetCursorParams),
    FormEvent("WM_HSCROLL", "void", "OnHScroll", kScrollParams),
    FormEvent("WM_VSCROLL", "void", "OnVScroll", kScrollParams),
};

// The form's key "Form" does not appear in kKinds, so FindControlKind("Form") returns null and
// FormKind is the only way to reach this entry.
constexpr ControlKind kForm{"Form", "Form", "QuilWindow", "frm", KindFamily::Form, 0, 400, 300, kFormProperties,
                            kFormEvents};

// Only 'A' to 'Z' are lowered; every other byte passes through unchanged, whatever the locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Strings of different lengths fail before any character is compared.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace

std::span<const ControlKind> BuiltInControlKinds() { return kKinds; }

const ControlKind& FormKind() { return kForm; }

const ControlKind* FindControlKind(std::string_view key) {
    // The match is exact and case-sensitive on the full key, as in "Control!TextBox".
    for (const ControlKind& kind : kKinds)
        if (key == kind.key) return &kind;
    return nullptr;
}

// The exact pass runs first, so an exact match wins even when a case-insensitive match would come
// earlier. "(name)" misses the first pass and finds index 0 in the second. An unknown name gives
// -1.
int PropertyOrder(const ControlKind& kind, std::string_view name) {
    const auto& properties = kind.properties;
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (name == properties[i].name) return static_cast<int>(i);
    for (std::size_t i = 0; i < properties.size(); ++i)
        if (EqualsIgnoringCase(name, properties[i].name)) return static_cast<int>(i);
    return -1;
}

const PropertyDef* FindPropertyDef(const ControlKind& kind, std::string_view name) {
    // The index from PropertyOrder is always within kind.properties when it is not negative.
    const int order = PropertyOrder(kind, name);
    return order < 0 ? nullptr : &kind.properties[static_cast<std::size_t>(order)];
}

const EventDef* FindEventDef(const ControlKind& kind, std::string_view name) {
    // Events follow the same two passes as properties: exact match first, then ignoring ASCII
    // case.
    for (const EventDef& event : kind.events)
        if (name == event.name) return &event;
    for (const EventDef& event : kind.events)
        if (EqualsIgnoringCase(name, event.name)) return &event;
    return nullptr;
}

// substr(0, 6) on a shorter key returns the whole key, which then compares unequal. "Shape!Line"
// gives true, and "Shape" gives false.
bool IsShapeKey(std::string_view key) { return key.substr(0, 6) == "Shape!"; }

}  // namespace quil::form
