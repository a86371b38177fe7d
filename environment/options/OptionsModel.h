// The options the Options dialog edits, as the user sees them, and how they are read from
// and written to their two stores: the document manager's (editor, quick help, docking) and
// the forms registry's (grid, background, backup). The stores know the defaults and what
// they refuse; this knows how each option is shown and how it goes back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace options {

class OptionsStore {
public:
    virtual ~OptionsStore() = default;
    virtual std::wstring EditorSetting(const std::wstring& name) = 0;
    virtual void SetEditorSetting(const std::wstring& name, const std::wstring& value) = 0;
    virtual std::wstring FormSetting(const std::wstring& key) = 0;
    // The store keeps only numeric values.
    virtual void SaveFormSetting(const std::wstring& key, const std::wstring& value) = 0;
};

inline constexpr int kColourEntries = 7;
// The editor colours in list order; each is also the option's name.
const std::array<const wchar_t*, kColourEntries>& ColourEntryNames();

inline constexpr int kToolWindows = 3;  // project explorer, output window, properties window
const std::array<const wchar_t*, kToolWindows>& DockableOptionNames();

struct OptionValues {
    // Colour numbers as the environment keeps them: r + 256 g + 65536 b, or with the high
    // bit set the index of a system colour.
    std::array<uint32_t, kColourEntries> editorColours{};
    std::wstring fontName;
    int fontSize = 0;
    bool fontBold = false, fontItalic = false, fontUnderline = false;
    bool editorBackup = false;
    bool checkReload = false;
    // As typed: the forms registry does not store what is not a number.
    std::wstring gridWidth, gridHeight;
    uint32_t formBackColour = 0;
    bool formBackup = false;
    bool listMembers = false;
    bool autoParams = false;
    // False: "Always list all functions"; true: list within quickHelpTime milliseconds.
    bool quickHelpLimited = false;
    std::wstring quickHelpTime;
    std::array<bool, kToolWindows> dockable{};
    bool propertiesAsTab = false;
};

OptionValues ReadOptions(OptionsStore& store);
// Every option, in a fixed order: editor, form, quick help, docking.
void WriteOptions(OptionsStore& store, const OptionValues& values);

// "&H80000005&", "&HC0C0C0", "255" or "-2147483643" as a colour number; 0 for no number.
uint32_t ColourNumber(const std::wstring& text);
// Decimal; a system colour as the negative 32-bit number, which readers of either form
// of the setting take back with the high bit.
std::wstring ColourSettingText(uint32_t colour);
// What the quick-help limit box takes from the keyboard: digits only.
inline bool QuickHelpBoxAccepts(wchar_t key) { return key >= L'0' && key <= L'9'; }

}  // namespace options
