/*
 * Validates and normalises property values, turning typed text into the text stored in a form line
 * and stored text back into display text. Choices match a definition's entries by full text, then
 * by description, then by leading number. Colours accept decimal, "&H..&", "0x.." or "RGB(r,g,b)"
 * and are stored as decimal. Fonts round-trip through a "face, height, weight, flags" text. Each
 * normaliser returns a kSet status, which SetStatusText turns into a message.
 */
#include "PropertyRules.h"

#include <cstdio>
#include <vector>

namespace corvane {
namespace {

using quil::form::PropertyChoice;
using quil::form::PropertyDef;

// Trims only spaces and tabs, a narrower set than IsBlankByte.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Looks only at the first byte, so "-" alone counts; ParseInteger does the full check.
bool StartsWithNumber(std::string_view text) {
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-' || text[0] == '+');
}

// The description of an entry: "Center" of "2 - Center"; the whole text when there is none.
std::string_view Description(std::string_view entry) {
    // Splits at the first " - ": "-1 - True" gives "True", since the dash of -1 has no space
    // before it.
    const std::size_t dash = entry.find(" - ");
    return dash == std::string_view::npos ? entry : entry.substr(dash + 3);
}

bool ParseHex(std::string_view text, std::uint32_t& value) {
    // At most eight hex digits, so the value always fits 32 bits; an empty digit string fails.
    if (text.empty() || text.size() > 8) return false;
    value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool ParseColourPart(std::string_view text, std::uint32_t& value) {
    text = Trim(text);
    // Each part is either hex with a 0x prefix or a non-negative decimal, and must not exceed 255:
    // "RGB(255,0x80,0)" passes, "RGB(256,0,0)" fails.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        if (!ParseHex(text.substr(2), value)) return false;
    } else {
        std::int32_t decimal = 0;
        if (!ParseInteger(text, decimal) || decimal < 0) return false;
        value = static_cast<std::uint32_t>(decimal);
    }
    return value <= 255;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        // Empty text or a trailing separator still yields an empty part: "a," gives "a" and "".
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

bool IsBoolean(const PropertyDef& def) { return def.type == quil::form::kTypeBoolean; }

}  // namespace

const char* SetStatusText(int status) {
    switch (status) {
    case kSetOk: return "set";
    case kSetKept: return "the property is there already";
    case kSetUnknownProperty: return "there is no such property";
    case kSetReadOnly: return "the property cannot be changed";
    case kSetNotAnIdentifier: return "a name must be a C++ identifier";
    case kSetNameTaken: return "another control of the form has this name";
    case kSetNotAnInteger: return "the value must be a whole number";
    case kSetNotInList: return "the value is not one of the property's values";
    case kSetBadText: return "a value cannot hold a line break";
    case kSetBadColour: return "the value is no colour";
    case kSetBadFont: return "the value is no font";
    case kSetBadPicture: return "the file is no picture";
    case kSetTooLong: return "the value is longer than 31 characters";
    case kSetNoControl: return "the control does not exist any more";
    case kSetOutOfRange: return "a size cannot be negative";
    case kSetBadPoints: return "points are written as x,y,flag;x,y,flag";
    case kSetBlobsUnreadable: return "the form's picture table cannot be read";
    case kSetUnknownEvent: return "the control has no such event";
    case kSetBadName: return "a property name cannot hold \"=\", blanks at its ends or line breaks";
    // Any status not listed, known or not, reads "refused".
    default: return "refused";
    }
}

const PropertyDef* CommonPropertyDef(std::string_view name) {
    // Looked up once, in the button kind's table; a definition from another section gives nullptr.
    static const quil::form::ControlKind* button = quil::form::FindControlKind("Control!Button");
    const PropertyDef* def = quil::form::FindPropertyDef(*button, name);
    return def && def->section == quil::form::PropertySection::User ? def : nullptr;
}

int TypeOfLine(LineRole role, std::string_view value) {
    if (role == LineRole::FontStart) return quil::form::kTypeFont;
    if (role == LineRole::ObjectStart) return quil::form::kTypeReadOnly;
    // "BLOB:" with a positive index counts as a picture; "BLOB:0" stays text.
    if (BlobIndexOf(value) > 0) return quil::form::kTypePicture;
    return quil::form::kTypeText;
}

const PropertyChoice* MatchChoice(const PropertyDef& def, std::string_view value) {
    value = Trim(value);
    // With entries "0 - Left" and "2 - Center": "2 - center" matches in the first loop, "Center"
    // in the second, and "2" or "+2" in the number loop.
    for (const PropertyChoice& choice : def.choices)
        if (EqualsIgnoringCase(value, choice.text)) return &choice;
    for (const PropertyChoice& choice : def.choices) {
        const std::string_view description = Description(choice.text);
        // Skips entries without a description, which the first loop has already tried.
        if (description != choice.text && EqualsIgnoringCase(value, description)) return &choice;
    }
    std::int32_t number = 0;
    if (!StartsWithNumber(value) || !ParseInteger(value, number)) return nullptr;
    for (const PropertyChoice& choice : def.choices)
        if (StartsWithNumber(choice.text) && LeadingInteger(choice.text) == number) return &choice;
    // Any value other than 0 is true.
    if (IsBoolean(def) && def.choices.size() == 2) return &def.choices[number == 0 ? 0 : 1];
    return nullptr;
}

bool WrittenWithDescription(std::string_view value) { return value.find(" - ") != std::string_view::npos; }

int NormaliseChoice(const PropertyDef& def, std::string_view value, bool bare, std::string& out) {
    const PropertyChoice* choice = MatchChoice(def, value);
    if (!choice) return kSetNotInList;
    // With bare, a numbered entry is stored as its number alone ("2 - Center" gives "2"); entries
    // without a number are stored whole.
    if (bare && StartsWithNumber(choice->text)) out = std::to_string(LeadingInteger(choice->text));
    else out = choice->text;
    return kSetOk;
}

std::string ChoiceDisplay(const PropertyDef& def, std::string_view stored) {
    const PropertyChoice* choice = MatchChoice(def, stored);
    // A stored value that matches no entry is shown as stored.
    return choice ? std::string(choice->text) : std::string(stored);
}

int NormaliseInteger(std::string_view value, std::string& out) {
    std::int32_t number = 0;
    if (!ParseInteger(value, number)) return kSetNotAnInteger;
    // Rewritten in canonical form: " +007 " gives "7".
    out = std::to_string(number);
    return kSetOk;
}

int NormaliseColour(std::string_view value, std::string& out) {
    value = Trim(value);
    std::uint32_t colour = 0;
    std::int32_t decimal = 0;
    if (ParseInteger(value, decimal)) {
        // A negative decimal keeps its 32-bit pattern: "-1" is stored as 4294967295.
        colour = static_cast<std::uint32_t>(decimal);
    } else if (value.size() > 2 && value[0] == '&' && (value[1] == 'H' || value[1] == 'h')) {
        std::string_view digits = value.substr(2);
        // The closing "&" is optional: "&HFF" and "&HFF&" both give 255.
        if (!digits.empty() && digits.back() == '&') digits.remove_suffix(1);
        if (!ParseHex(digits, colour)) return kSetBadColour;
    } else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        if (!ParseHex(value.substr(2), colour)) return kSetBadColour;
    } else if (value.size() > 5 && EqualsIgnoringCase(value.substr(0, 4), "RGB(") && value.back() == ')') {
        const std::vector<std::string_view> parts = Split(value.substr(4, value.size() - 5), ',');
        std::uint32_t red = 0, green = 0, blue = 0;
        if (parts.size() != 3 || !ParseColourPart(parts[0], red) || !ParseColourPart(parts[1], green) ||
            !ParseColourPart(parts[2], blue))
            return kSetBadColour;
        // Red goes in the low byte: RGB(255,128,0) gives 255 + (128 << 8) = 33023.
        colour = red | (green << 8) | (blue << 16);
    } else {
        return kSetBadColour;
    }
    out = std::to_string(colour);
    return kSetOk;
}

std::string ColourDisplay(std::string_view stored) {
    std::int32_t value = 0;
    // Only 0 to 0xFFFFFF are shown as RGB, so 4294967295 and negative values are shown as stored.
    // The hex parts are accepted by ParseColourPart, so 33023 displays as "RGB(0xFF,0x80,0x00)"
    // and normalises back to 33023.
    if (!ParseInteger(stored, value) || value < 0 || value > 0xFFFFFF) return std::string(stored);
    char text[32];
    std::snprintf(text, sizeof text, "RGB(0x%02X,0x%02X,0x%02X)", static_cast<unsigned>(value & 0xFF),
                  static_cast<unsigned>((value >> 8) & 0xFF), static_cast<unsigned>((value >> 16) & 0xFF));
    return text;
}

std::string FontText(const FontSpec& font) {
    // Face, height and weight are always written, and each flag only when set: for example "Sans,
    // 12, 700, Italic", which ParseFontText reads back.
    std::string text = font.faceName + ", " + std::to_string(font.height) + ", " + std::to_string(font.weight);
    if (font.italic) text += ", Italic";
    if (font.underline) text += ", Underline";
    if (font.strikeOut) text += ", StrikeOut";
    return text;
}

int ParseFontText(std::string_view text, FontSpec& font) {
    const std::vector<std::string_view> parts = Split(text, ',');
    // Face, height and weight are required; flags may follow in any order, and a repeated flag is
    // harmless.
    if (parts.size() < 3) return kSetBadFont;
    FontSpec parsed;
    const std::string_view face = Trim(parts[0]);
    if (face.empty()) return kSetBadFont;
    // The length check comes before the control-byte check, so an overlong face reports
    // kSetTooLong.
    if (face.size() > static_cast<std::size_t>(quil::form::kMaxFaceNameLength)) return kSetTooLong;
    for (const char c : face)
        if (static_cast<unsigned char>(c) < 0x20) return kSetBadFont;
    parsed.faceName = std::string(face);
    std::int32_t height = 0, weight = 0;
    // Height may be any 32-bit integer, negative included; weight must lie between 0 and 1000.
    if (!ParseInteger(parts[1], height) || !ParseInteger(parts[2], weight) || weight < 0 || weight > 1000)
        return kSetBadFont;
    parsed.height = height;
    parsed.weight = weight;
    for (std::size_t i = 3; i < parts.size(); ++i) {
        const std::string_view flag = Trim(parts[i]);
        if (EqualsIgnoringCase(flag, "Italic")) parsed.italic = true;
        else if (EqualsIgnoringCase(flag, "Underline")) parsed.underline = true;
        else if (EqualsIgnoringCase(flag, "StrikeOut")) parsed.strikeOut = true;
        else return kSetBadFont;
    }
    // The caller's font changes only on success; any refusal above leaves it as it was.
    font = std::move(parsed);
    return kSetOk;
}

int NormaliseText(std::string_view value, bool activeX, std::string& out) {
    std::string text;
    text.reserve(value.size());
    for (const char c : value) {
        if (c == '\0') return kSetBadText;
        if (c == '\r' || c == '\n') {
            if (!activeX) return kSetBadText;
            // For ActiveX values, CR and LF are kept as the bytes 0xFE and 0xFD so that the value
            // stays on one line; other controls refuse them.
            text.push_back(c == '\r' ? '\xFE' : '\xFD');
        } else {
            text.push_back(c);
        }
    }
    std::size_t start = 0;
    while (start < text.size() && IsBlankByte(text[start])) ++start;
    out = text.substr(start);
    return kSetOk;
}

bool ValidPoints(std::string_view value) {
    value = Trim(value);
    // An empty or all-blank list is valid.
    if (value.empty()) return true;
    for (const std::string_view point : Split(value, ';')) {
        const std::vector<std::string_view> parts = Split(point, ',');
        // Each point needs exactly three integers: "10,20,1;30,40,0" passes, while "10,20" fails,
        // and so does a trailing ";" because it leaves an empty point.
        if (parts.size() != 3) return false;
        for (const std::string_view part : parts) {
            std::int32_t number = 0;
            if (!ParseInteger(part, number)) return false;
        }
    }
    return true;
}

void ApplyStyleBits(const PropertyDef& def, std::string_view stored, std::uint32_t& style, std::uint32_t& exStyle) {
    // A definition without style masks leaves both words alone.
    if (!def.styleMask && !def.exStyleMask) return;
    std::uint32_t bits = 0, exBits = 0;
    if (def.choices.empty()) {
        // A text property sets its textStyle bits when its value is non-empty and clears them when
        // it is empty.
        bits = stored.empty() ? 0 : def.textStyle;
    } else if (const PropertyChoice* choice = MatchChoice(def, stored)) {
        bits = choice->style;
        exBits = choice->exStyle;
    } else {
        // A value that matches no choice leaves the style bits unchanged instead of clearing them.
        return;
    }
    // Only the bits inside each mask change, taken from the chosen bits.
    style = (style & ~def.styleMask) | (bits & def.styleMask);
    exStyle = (exStyle & ~def.exStyleMask) | (exBits & def.exStyleMask);
}

int BlobIndexOf(std::string_view value) {
    // The prefix is matched with case: "BLOB:12" gives 12, while "BLOB:0", "BLOB:-3" and "blob:1"
    // give 0, so 0 means no blob.
    if (value.substr(0, 5) != "BLOB:") return 0;
    const std::int32_t index = LeadingInteger(value.substr(5));
    return index > 0 ? index : 0;
}

}  // namespace corvane
