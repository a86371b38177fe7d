// The properties window's text rules: which editor a property type gets, what a list entry
// applies, how a shown colour is read back, what the builder's handler answer names, the
// controls drop-down's entries, list type-ahead and the numeric pad's characters. Plain
// functions of values, no window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The editor put over a value cell.
enum class EditorKind : int {
    None = -1,            // nothing shown
    ReadOnly = 0,         // nothing to edit
    Button = 1,           // "..."
    Text = 2,             // a text box
    List = 3,             // a drop-down list
    ButtonAndDelete = 4,  // "..." and a delete button
};

// Property type codes as the surface reports them.
enum PropertyTypeCode : int {
    kPropertyBoolean = 11,
    kPropertyReadOnly = 260,
    kPropertyByBuilder = 262,
    kPropertyColour = 512,
    kPropertyFont = 513,
    kPropertyPicture = 516,
    kPropertyValueList = 518,
};

// The editor for a property of this type (a type-262 property resolved by the builder
// first). Every code not listed is edited as text.
EditorKind EditorKindForType(int type);

// The two entries of a boolean's list.
const std::vector<std::wstring>& BooleanEntries();

// What choosing a list entry applies: the entry unchanged for a property the builder types,
// else the text before the first "-" from the second character on, trimmed ("-1 - True"
// gives "-1", "2 - Center" gives "2").
std::wstring ListValueToApply(const std::wstring& entry, bool builderTyped);

// The list entry that shows a value: the entry itself, or the entry whose applied value is
// the value ("-1" finds "-1 - True"); -1 when none does.
int FindListEntry(const std::vector<std::wstring>& entries, const std::wstring& value);

// A shown colour, "RGB(0xC0,0x80,0x00)": three hexadecimal numbers (red, green, blue) behind
// four leading characters and before one closing one, each perhaps with "0x"; a missing or
// unreadable part counts as 0. Returned as 0x00BBGGRR.
std::uint32_t ParseColourValue(const std::wstring& shown);

// The handler the builder named: its answer cut before the first "(" and trimmed.
std::wstring HandlerFromBuilderAnswer(const std::wstring& answer);

// The controls drop-down: "cmdOK - Control!Button", and back to the name (the text before
// the last " - ", trimmed).
std::wstring ControlEntryText(const std::wstring& name, const std::wstring& kind);
std::wstring NameFromControlEntry(const std::wstring& entry);

// List type-ahead: the entry to select when a character is typed over a list whose entry
// `current` is selected (-1 for none); -1 when no entry starts with it.
int TypeAheadIndex(const std::vector<std::wstring>& entries, int current, wchar_t typed);

// What a numeric-pad key types: the digit for codes 96 to 105, "*", "+", "-", ".", "/" for
// 106, 107, 109, 110, 111; 0 for other codes.
wchar_t NumericPadCharacter(int keyCode);

// A status in upper-case hexadecimal, as 32 bits without leading zeros ("-5" gives
// "FFFFFFFB", 26 gives "1A").
std::wstring StatusHex(long status);

// "Invalid property value (0x...)" and "Can not set property (...)", each followed by the
// reason the surface gives.
std::wstring InvalidValueMessage(long status, const std::wstring& reason);
std::wstring CannotSetMessage(long status, const std::wstring& reason);

std::wstring TrimBlanks(const std::wstring& text);
