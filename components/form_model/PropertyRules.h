// What a property value may be, how it is written, and how it is shown: the rules behind
// a property set's SetPropertyValue and GetPropertyValue, as pure functions of the kind
// table's definitions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "FormBlock.h"
#include "quil/form/ControlKinds.h"

namespace corvane {

// The status a property set answers; negative means refused (and nothing changed).
enum SetStatus : int {
    kSetOk = 0,
    kSetKept = 1,                 // AddUserProperty: the property was there already
    kSetUnknownProperty = -1,
    kSetReadOnly = -2,
    kSetNotAnIdentifier = -3,     // "(Name)" and handlers must be C++ identifiers
    kSetNameTaken = -4,           // another control (or the form) has the name
    kSetNotAnInteger = -5,
    kSetNotInList = -6,
    kSetBadText = -7,             // a line break or NUL the form description cannot hold
    kSetBadColour = -8,
    kSetBadFont = -9,
    kSetBadPicture = -10,         // no picture file, or not one the picture loader reads
    kSetTooLong = -11,            // a tag or face name of more than 31 characters
    kSetNoControl = -12,          // the control is gone
    kSetOutOfRange = -13,         // a negative width or height
    kSetBadPoints = -14,          // a polyline's points are "x,y,flag;..." integers
    kSetBlobsUnreadable = -15,    // the form's blob table could not be read: no new pictures
    kSetUnknownEvent = -16,
    kSetBadName = -17,            // a user property's name cannot be written as a key
};

// A short English description of a status, for messages.
const char* SetStatusText(int status);

// The rule a property of a block follows: the kind's definition, or (for ActiveX
// controls, which have no table entry) the common user properties', or one derived from
// the line itself.
struct PropertyRule {
    const quil::form::PropertyDef* def = nullptr;
    int type = quil::form::kTypeText;
    quil::form::PropertySection section = quil::form::PropertySection::Main;
};
// The definitions every control shares (Tag, TabIndex, TabStop, Visible, ...), as a
// button has them.
const quil::form::PropertyDef* CommonPropertyDef(std::string_view name);
// The type of a property line no table describes.
int TypeOfLine(LineRole role, std::string_view value);

// ---- lists and booleans ----
// The entry a value names: the entry itself or its description ("Center"), ignoring
// case, or its number ("2"). A boolean also takes any other integer, "True" and "False".
const quil::form::PropertyChoice* MatchChoice(const quil::form::PropertyDef& def, std::string_view value);
// The value to write: the entry, or only its number when the property is written bare
// ("Enabled= -1"), as the line (or the table's default) already is.
int NormaliseChoice(const quil::form::PropertyDef& def, std::string_view value, bool bare, std::string& out);
// Whether a written value shows its description ("-1 - True").
bool WrittenWithDescription(std::string_view value);
std::string ChoiceDisplay(const quil::form::PropertyDef& def, std::string_view stored);

// ---- other types ----
int NormaliseInteger(std::string_view value, std::string& out);
// Decimal, "&H..&", "0x..", or "RGB(r,g,b)" as shown; written as a decimal 0x00BBGGRR.
int NormaliseColour(std::string_view value, std::string& out);
// "RGB(0xC0,0xC0,0xC0)": the form the properties window parses for its colour dialog.
std::string ColourDisplay(std::string_view stored);
// "Tahoma, -11, 400" followed by ", Italic", ", Underline", ", StrikeOut" as set.
std::string FontText(const FontSpec& font);
int ParseFontText(std::string_view text, FontSpec& font);
// Text values: no line breaks or NULs for the built-in kinds; for ActiveX controls a
// carriage return is written as the byte 0xFE and a line feed as 0xFD, as the reader
// hands them back. Leading blanks are dropped: the reader skips them.
int NormaliseText(std::string_view value, bool activeX, std::string& out);
// A polyline's points: "x,y,flag" triples separated by ";".
bool ValidPoints(std::string_view value);

// The style bits (MiscBits1, MiscBits2) a property's value stands for, applied to the
// current ones: only the bits in the property's masks change.
void ApplyStyleBits(const quil::form::PropertyDef& def, std::string_view stored, std::uint32_t& style,
                    std::uint32_t& exStyle);

// A picture reference: "BLOB:n" gives n, anything else 0.
int BlobIndexOf(std::string_view value);

}  // namespace corvane
