/*
 * Holds the string and number rules of the properties window: mapping type codes to editors,
 * cutting a "value - label" entry back to its value, reading an "RGB(...)" colour, type-ahead over
 * list entries, and formatting status codes into messages. Every function depends only on its
 * arguments and function-local constant tables, so they can be called in any order.
 */
#include "properties/PropertyEditRules.h"

#include <cwctype>

EditorKind EditorKindForType(int type) {
    switch (type) {
    case kPropertyBoolean:
    case kPropertyValueList:
        return EditorKind::List;
    case kPropertyReadOnly:
        return EditorKind::ReadOnly;
    case kPropertyColour:
    case kPropertyFont:
        return EditorKind::Button;
    case kPropertyPicture:
        return EditorKind::ButtonAndDelete;
    default:
        return EditorKind::Text;
    }
}

const std::vector<std::wstring>& BooleanEntries() {
    static const std::vector<std::wstring> entries{L"0 - False", L"-1 - True"};
    return entries;
}

std::wstring TrimBlanks(const std::wstring& text) {
    // Only spaces and tabs count as blanks; a text made only of them trims to empty.
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) return L"";
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

std::wstring ListValueToApply(const std::wstring& entry, bool builderTyped) {
    if (builderTyped) return entry;
    // The search for "-" starts at index 1 so that a leading minus stays part of the value. For
    // "-1 - True" the cut is at index 3, giving "-1 " and then "-1". Entries of size 1 or with no
    // later dash apply whole, trimmed.
    const size_t dash = entry.size() > 1 ? entry.find(L'-', 1) : std::wstring::npos;
    return TrimBlanks(dash == std::wstring::npos ? entry : entry.substr(0, dash));
}

int FindListEntry(const std::vector<std::wstring>& entries, const std::wstring& value) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == value) return static_cast<int>(i);
    // An exact match wins first. After that a blank value finds no entry, since no entry is looked
    // up by the empty string.
    const std::wstring wanted = TrimBlanks(value);
    if (wanted.empty()) return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (ListValueToApply(entries[i], false) == wanted) return static_cast<int>(i);
    return -1;
}

namespace {

// Reads leading hex digits, stopping at the first other character or once the value exceeds
// 0xFFFF. Only the low 8 bits are returned, so "1FF" gives 0xFF and "C0" gives 0xC0.
unsigned ReadHex(const std::wstring& part) {
    unsigned value = 0;
    for (wchar_t c : TrimBlanks(part)) {
        int digit;
        if (c >= L'0' && c <= L'9') digit = c - L'0';
        else if (c >= L'a' && c <= L'f') digit = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F') digit = c - L'A' + 10;
        else break;
        value = value * 16 + static_cast<unsigned>(digit);
        if (value > 0xFFFF) break;
    }
    return value & 0xFF;
}

}  // namespace

std::uint32_t ParseColourValue(const std::wstring& shown) {
    if (shown.size() < 5) return 0;
    // This drops four leading characters and the last one. For "RGB(0xC0,0x80,0x00)", once the
    // prefixes are removed the parts are C0, 80 and 00, which gives 0x000080C0.
    std::wstring inner = shown.substr(4, shown.size() - 5);
    for (size_t at; (at = inner.find(L"0x")) != std::wstring::npos;) inner.erase(at, 2);
    for (size_t at; (at = inner.find(L"0X")) != std::wstring::npos;) inner.erase(at, 2);
    unsigned parts[3] = {0, 0, 0};
    size_t begin = 0;
    // Parts past the last comma found stay 0, so "RGB(FF)" gives 0x0000FF.
    for (int i = 0; i < 3 && begin <= inner.size(); ++i) {
        const size_t comma = inner.find(L',', begin);
        parts[i] = ReadHex(inner.substr(begin, comma == std::wstring::npos ? std::wstring::npos : comma - begin));
        if (comma == std::wstring::npos) break;
        begin = comma + 1;
    }
    return parts[0] | (parts[1] << 8) | (parts[2] << 16);
}

std::wstring HandlerFromBuilderAnswer(const std::wstring& answer) {
    const size_t bracket = answer.find(L'(');
    return TrimBlanks(bracket == std::wstring::npos ? answer : answer.substr(0, bracket));
}

std::wstring ControlEntryText(const std::wstring& name, const std::wstring& kind) { return name + L" - " + kind; }

std::wstring NameFromControlEntry(const std::wstring& entry) {
    // The last separator is used, so a name that itself contains " - " is kept whole.
    const size_t separator = entry.rfind(L" - ");
    return TrimBlanks(separator == std::wstring::npos ? entry : entry.substr(0, separator));
}

namespace {

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// The character an entry is found by.
wchar_t LeadOf(std::wstring entry, bool typedDigit) {
    entry = Upper(entry);
    if (!entry.empty() && entry[0] == L'-') entry = TrimBlanks(entry.substr(1));
    if (!typedDigit) {
        if (const size_t separator = entry.find(L" - "); separator != std::wstring::npos)
            entry = entry.substr(separator + 3);
        if (!entry.empty() && entry[0] == L'(') entry.erase(0, 1);
    }
    return entry.empty() ? L'\0' : entry[0];
}

}  // namespace

int TypeAheadIndex(const std::vector<std::wstring>& entries, int current, wchar_t typed) {
    const int count = static_cast<int>(entries.size());
    if (count == 0) return -1;
    const wchar_t wanted = static_cast<wchar_t>(std::towupper(typed));
    const bool digit = typed >= L'0' && typed <= L'9';
    // The search starts after the current entry and wraps around, so typing the same letter again
    // cycles through the matching entries. An out-of-range current starts the search at entry 0.
    const int from = current < 0 || current >= count ? 0 : current + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (from + step) % count;
        if (LeadOf(entries[static_cast<size_t>(index)], digit) == wanted) return index;
    }
    return -1;
}

wchar_t NumericPadCharacter(int keyCode) {
    if (keyCode >= 96 && keyCode <= 105) return static_cast<wchar_t>(L'0' + (keyCode - 96));
    switch (keyCode) {
    case 106: return L'*';
    case 107: return L'+';
    case 109: return L'-';
    case 110: return L'.';
    case 111: return L'/';
    default: return L'\0';
    }
}

std::wstring StatusHex(long status) {
    static const wchar_t digits[] = L"0123456789ABCDEF";
    auto bits = static_cast<std::uint32_t>(status);
    std::wstring text(8, L'0');
    // Fills 8 digits from the lowest nibble up, then strips leading zeros; a status of 0 gives
    // "0".
    for (int i = 7; i >= 0; --i, bits >>= 4) text[static_cast<size_t>(i)] = digits[bits & 0xF];
    const size_t first = text.find_first_not_of(L'0');
    return first == std::wstring::npos ? L"0" : text.substr(first);
}

namespace {

// Upper-cases the reason's first letter, adds a closing full stop when it lacks one, and puts it
// on a new line; an empty reason adds nothing.
std::wstring Sentence(const std::wstring& reason) {
    if (reason.empty()) return L"";
    std::wstring text = reason;
    text[0] = static_cast<wchar_t>(std::towupper(text[0]));
    if (text.back() != L'.') text += L'.';
    return L"\r\n" + text;
}

}  // namespace

std::wstring InvalidValueMessage(long status, const std::wstring& reason) {
    return L"Invalid property value (0x" + StatusHex(status) + L")" + Sentence(reason);
}

std::wstring CannotSetMessage(long status, const std::wstring& reason) {
    return L"Can not set property (" + StatusHex(status) + L")" + Sentence(reason);
}
