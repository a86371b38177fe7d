// The built-in control kinds of a form description and the form's own kind: for each, the
// properties in the order the design surface writes them (with their types, defaults and
// value lists, and the Windows style bits some of them decide), and the events it raises
// (with dispatch identifiers and the C++ parameters of a handler).
//
// One table, data only. The designer creates controls and validates values from it, the
// properties window lists it, the builder's code generator writes AddControl calls, member
// declarations and event tables from it, and the database wizard picks kinds from it.
// It describes what the runtime's controls read (src/controls) and fire; a change to a
// control there is a change here.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quil::form {

// Property type codes, as the design surface reports them to the properties window. The
// properties window edits 3 and 8 (like every code from 0 to 8) as free text; the surface
// checks integers itself.
enum PropertyType : int {
    kTypeInteger = 3,      // decimal integer
    kTypeText = 8,         // free text
    kTypeBoolean = 11,     // "0 - False" / "-1 - True"
    kTypeReadOnly = 260,   // shown, never edited (style bits the surface derives)
    kTypeBuilder = 262,    // the builder add-in says how to edit it (menus, icons)
    kTypeColour = 512,     // 0x00BBGGRR as a decimal integer
    kTypeFont = 513,       // a font block
    kTypePicture = 516,    // "BLOB:n", a picture in the form's blob table
    kTypeValueList = 518,  // one of the property's choices
};

// Where a property line lives in its block.
enum class PropertySection : std::uint8_t {
    Main,  // among the block's property lines
    User,  // between BeginUserProp and EndUserProp
};

// One entry of a value list: the text as written and listed ("2 - Center"), and the
// Windows style bits (MiscBits1) and extended style bits (MiscBits2) it stands for,
// within the property's masks.
struct PropertyChoice {
    const char* text;
    std::uint32_t style;
    std::uint32_t exStyle;
};

struct PropertyDef {
    const char* name;
    int type;                // a PropertyType
    const char* defaultValue;  // as written for a new control; "BeginFont" for a font
    PropertySection section;
    bool writtenForNew;      // false for optional lines (a button's Picture)
    std::span<const PropertyChoice> choices;  // booleans and value lists; empty otherwise
    // The bits of MiscBits1 and MiscBits2 this property decides: setting it rewrites them
    // from the chosen entry. For a text property, textStyle is set while the text is not
    // empty (a password character makes the edit field a password field).
    std::uint32_t styleMask;
    std::uint32_t exStyleMask;
    std::uint32_t textStyle;
};

struct EventParam {
    const char* name;
    const char* cppType;       // as a handler declares it: "long", "long*", "HDC"
    std::uint16_t variantType;  // how the event passes it (VT_I4 3, VT_BYREF|VT_I4 16387); 0 for form events
};

struct EventDef {
    const char* name;        // the key in the events block: "Click", "WM_PAINT"
    int dispId;              // dispatch identifier; 0 for the form's own events
    const char* returnType;  // "void" for control events
    // For the form's own events, the virtual member of QuilWindow the form class overrides
    // ("OnPaint"); null for control events, whose handlers the builder names.
    const char* member;
    std::span<const EventParam> params;
};

enum class KindFamily : std::uint8_t { Form, Control, Shape };

struct ControlKind {
    const char* key;           // "Control!Button": the argument of BeginControl
    const char* shortName;     // "Button": the kind text generated code passes to AddControl
    const char* runtimeClass;  // "QuilButton"; null for shapes, which are no members
    const char* prefix;        // "cmd": names of new controls are prefix + number
    KindFamily family;
    int shapeKind;             // the form's shape table kind (1 ellipse .. 5 rounded rectangle); 0 otherwise
    int defaultWidth;
    int defaultHeight;
    std::span<const PropertyDef> properties;  // in written order, geometry first
    std::span<const EventDef> events;
};

// Dispatch identifiers the native controls raise.
enum EventId : int {
    kEventClick = -600,
    kEventDblClick = -601,
    kEventKeyDown = -602,
    kEventKeyPress = -603,
    kEventKeyUp = -604,
    kEventMouseDown = -605,
    kEventMouseMove = -606,
    kEventMouseUp = -607,
    kEventChange = -700,
    kEventGotFocus = -1,
    kEventLostFocus = -2,
    kEventMouseElsewhere = -3,
};

// The font block's six lines, in the order written after "Font= BeginFont".
struct FontDefaults {
    const char* faceName;
    int italic, underline, strikeOut;
    int height;  // pixels; negative: character height
    int weight;
};
inline constexpr const char* kFontFieldNames[6] = {"FaceName", "Italic", "Underline", "StrikeOut", "Height", "Weight"};
inline constexpr FontDefaults kDefaultFont{"Tahoma", 0, 0, 0, -11, 400};
inline constexpr int kMaxFaceNameLength = 31;
inline constexpr int kMaxTagLength = 31;

// The seventeen built-in kinds: "Control!Label" ... "Control!Generic", then the shapes.
std::span<const ControlKind> BuiltInControlKinds();
// The form's own properties, user properties and events.
const ControlKind& FormKind();
// The built-in kind with exactly this key, or null (ActiveX controls are keyed by their
// ProgID or class identifier and have no entry).
const ControlKind* FindControlKind(std::string_view key);
// Properties compared exactly, then ignoring case (as the runtime looks them up).
const PropertyDef* FindPropertyDef(const ControlKind& kind, std::string_view name);
const EventDef* FindEventDef(const ControlKind& kind, std::string_view name);
// Index of the property in the kind's written order, or -1.
int PropertyOrder(const ControlKind& kind, std::string_view name);
// A kind the reader does not treat as a control ("Shape!" compared exactly, six bytes).
bool IsShapeKey(std::string_view key);

}  // namespace quil::form
