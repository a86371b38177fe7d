/*
 * Converts between the text settings an OptionsStore holds and the typed OptionValues the Options
 * dialog edits. ReadOptions fetches each setting by name and parses flags with IsOn, colours with
 * ColourNumber and numbers with WholeNumberIn. WriteOptions sends every value back: flags as "1"
 * or "0", colours as signed decimal through ColourSettingText. Both directions use the same name
 * constants and tables, so renaming a setting changes where it is read and where it is written.
 * Grid, form background and form backup go through the form calls; everything else goes through
 * the editor calls.
 */
#include "options/OptionsModel.h"

#include <climits>
#include <cwchar>
#include <cwctype>

#include "base/NumberText.h"

namespace options {

namespace {

// kAutoBackup names both the editor backup and the form backup; the two are kept apart only
// because they go to different stores.
constexpr wchar_t kFontName[] = L"FontName", kFontSize[] = L"FontSize", kFontBold[] = L"FontBold",
                  kFontItalic[] = L"FontItalic", kFontUnderline[] = L"FontUnderline", kAutoBackup[] = L"AutoBackup",
                  kAutoReload[] = L"AutoReload", kListMembers[] = L"ListMembers", kAutoParams[] = L"AutoParams",
                  kQuickHelpTime[] = L"QuickHelpTime", kPropertiesAsTab[] = L"PROPERTIES_WINDOW_AS_TAB",
                  kGridWidth[] = L"Width", kGridHeight[] = L"Height", kBackColor[] = L"BackColor";

// "True" and "-1" too: the store has been written by other hands before.
bool IsOn(const std::wstring& text) {
    // Whitespace is removed anywhere in the text, not only at the ends, and letters are folded to
    // lower case, so " TRUE " counts as on.
    std::wstring lower;
    for (wchar_t c : text)
        if (!std::iswspace(c)) lower += static_cast<wchar_t>(std::towlower(c));
    if (lower == L"true") return true;
    // An empty setting is off.
    if (lower.empty() || lower == L"false") return false;
    // Any other text is on only when it reads as a nonzero whole number, so "-1" is on and "0" is
    // off.
    return WholeNumberIn(lower, LONG_MIN, LONG_MAX, 0) != 0;
}

// These are the forms IsOn reads back as on and off.
const wchar_t* Flag(bool on) { return on ? L"1" : L"0"; }

}  // namespace

// Built once; the order is the list box order and the index into OptionValues::editorColours.
const std::array<const wchar_t*, kColourEntries>& ColourEntryNames() {
    static const std::array<const wchar_t*, kColourEntries> names = {
        L"Background color", L"Normal text", L"Selection background", L"Selection foreground",
        L"Keywords",         L"Comment",     L"Strings"};
    return names;
}

const std::array<const wchar_t*, kToolWindows>& DockableOptionNames() {
    static const std::array<const wchar_t*, kToolWindows> names = {
        L"PROJECT_EXPLORER_DOCKABLE", L"OUTPUT_WINDOW_DOCKABLE", L"PROPERTIES_WINDOW_DOCKABLE"};
    return names;
}

uint32_t ColourNumber(const std::wstring& raw) {
    size_t start = 0;
    while (start < raw.size() && std::iswspace(raw[start])) ++start;
    // Only leading whitespace is skipped; trailing text is left for the parsers to stop at.
    const std::wstring text = raw.substr(start);
    // "&H" with at least one more character is read as hex: "&H80000005&" stops at the closing "&"
    // and gives 0x80000005. "&H" alone falls through to the decimal read and gives 0.
    if (text.size() > 2 && text[0] == L'&' && (text[1] == L'H' || text[1] == L'h'))
        return static_cast<uint32_t>(std::wcstoul(text.c_str() + 2, nullptr, 16) & 0xFFFFFFFFUL);
    // Signed 32-bit in decimal (a system colour is negative), or an unsigned one.
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    // Text that is not a number reads as 0. "-2147483643" is in range and casts to 0x80000005, the
    // same system colour the hex form gives. Anything below INT32_MIN or above UINT32_MAX becomes
    // 0.
    if (value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) return 0;
    return static_cast<uint32_t>(value);
}

std::wstring ColourSettingText(uint32_t colour) {
    // A colour with the high bit set is written as its negative 32-bit value, for example
    // 0x80000005 becomes "-2147483643". Any other colour is written as a plain unsigned number,
    // for example 0xC0C0C0 becomes "12632256".
    if (colour & 0x80000000U) return std::to_wstring(static_cast<long long>(colour) - 0x100000000LL);
    return std::to_wstring(colour);
}

OptionValues ReadOptions(OptionsStore& store) {
    OptionValues values;
    for (int i = 0; i < kColourEntries; ++i) values.editorColours[i] = ColourNumber(store.EditorSetting(ColourEntryNames()[i]));
    values.fontName = store.EditorSetting(kFontName);
    // The font size is kept between 1 and 1638 points, with 10 as the fallback.
    values.fontSize = static_cast<int>(WholeNumberIn(store.EditorSetting(kFontSize), 1, 1638, 10));
    values.fontBold = IsOn(store.EditorSetting(kFontBold));
    values.fontItalic = IsOn(store.EditorSetting(kFontItalic));
    values.fontUnderline = IsOn(store.EditorSetting(kFontUnderline));
    values.editorBackup = IsOn(store.EditorSetting(kAutoBackup));
    values.checkReload = IsOn(store.EditorSetting(kAutoReload));
    // Grid sizes stay as raw text so the dialog shows exactly what the store returned.
    values.gridWidth = store.FormSetting(kGridWidth);
    values.gridHeight = store.FormSetting(kGridHeight);
    values.formBackColour = ColourNumber(store.FormSetting(kBackColor));
    values.formBackup = IsOn(store.FormSetting(kAutoBackup));
    values.listMembers = IsOn(store.EditorSetting(kListMembers));
    values.autoParams = IsOn(store.EditorSetting(kAutoParams));
    // A limit of 0 means no limit. The box then shows the number as normalised decimal, for
    // example "0" rather than an empty string.
    const long limit = WholeNumberIn(store.EditorSetting(kQuickHelpTime), 0, LONG_MAX, 0);
    values.quickHelpLimited = limit != 0;
    values.quickHelpTime = std::to_wstring(limit);
    for (int i = 0; i < kToolWindows; ++i) values.dockable[i] = IsOn(store.EditorSetting(DockableOptionNames()[i]));
    values.propertiesAsTab = IsOn(store.EditorSetting(kPropertiesAsTab));
    return values;
}

void WriteOptions(OptionsStore& store, const OptionValues& values) {
    for (int i = 0; i < kColourEntries; ++i)
        store.SetEditorSetting(ColourEntryNames()[i], ColourSettingText(values.editorColours[i]));
    store.SetEditorSetting(kFontName, values.fontName);
    store.SetEditorSetting(kFontSize, std::to_wstring(values.fontSize));
    store.SetEditorSetting(kFontBold, Flag(values.fontBold));
    store.SetEditorSetting(kFontItalic, Flag(values.fontItalic));
    store.SetEditorSetting(kFontUnderline, Flag(values.fontUnderline));
    store.SetEditorSetting(kAutoBackup, Flag(values.editorBackup));
    store.SetEditorSetting(kAutoReload, Flag(values.checkReload));
    // Grid text is passed on as typed; only the form store decides whether to keep it.
    store.SaveFormSetting(kGridWidth, values.gridWidth);
    store.SaveFormSetting(kGridHeight, values.gridHeight);
    store.SaveFormSetting(kBackColor, ColourSettingText(values.formBackColour));
    store.SaveFormSetting(kAutoBackup, Flag(values.formBackup));
    store.SetEditorSetting(kListMembers, Flag(values.listMembers));
    store.SetEditorSetting(kAutoParams, Flag(values.autoParams));
    // Not a number counts as 0, which lists everything.
    const long limit = values.quickHelpLimited ? WholeNumberIn(values.quickHelpTime, 0, LONG_MAX, 0) : 0;
    store.SetEditorSetting(kQuickHelpTime, std::to_wstring(limit));
    for (int i = 0; i < kToolWindows; ++i) store.SetEditorSetting(DockableOptionNames()[i], Flag(values.dockable[i]));
    store.SetEditorSetting(kPropertiesAsTab, Flag(values.propertiesAsTab));
}

}  // namespace options
