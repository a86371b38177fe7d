// A form's menu as the builder keeps it: a tree of items (caption with its "&" mnemonic,
// the item's name, a shortcut shown after the caption, checked and enabled states, and a
// command identifier that stays with the item), stored beside the form in a file named
// after the form's "Menu" property ("mnuMain.menu"), one item a line:
//
//   ; Quillon menu
//   &File|mnuFile||40001|
//   <tab>&New|mnuFileNew|Ctrl+N|40002|
//   <tab>-|||40003|
//   <tab>E&xit|mnuFileExit||40004|checked disabled
//
// Leading tabs nest an item under the item above it. The build turns the menu into the
// MENU resource the runtime loads by that name; a click on an item calls the form class's
// handler "When_" + name + "Click" (through the generated "menu commands" region).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FormClassCode.h"

namespace quil::builder {

struct MenuItem {
    std::string caption;   // "-" is a separator
    std::string name;
    std::string shortcut;  // "Ctrl+N": shown after the caption, and a key of the form
    bool checked = false;
    bool enabled = true;
    int id = 0;            // 0 until AssignMenuIds gives one
    std::vector<MenuItem> items;

    bool IsSeparator() const { return caption == "-"; }
    bool operator==(const MenuItem&) const = default;
};

struct FormMenu {
    std::vector<MenuItem> items;
    bool operator==(const FormMenu&) const = default;
};

inline constexpr int kFirstMenuId = 40001;

// The menu file's name for a "Menu" property value; empty when the value names no menu the
// builder keeps (empty, or a numeric resource identifier).
std::string MenuFileName(std::string_view menuProperty);

std::string WriteMenuFile(const FormMenu& menu);
// False with the line and the reason when the text is no menu file.
bool ReadMenuFile(std::string_view text, FormMenu& menu, std::string& error);

// Gives every item without an identifier the next one above the largest in use.
void AssignMenuIds(FormMenu& menu);

// The MENU statement of a resource script for the menu, named resourceName.
std::string MenuResourceScript(std::string_view resourceName, const FormMenu& menu);

// A shortcut as the keyboard gives it: a virtual-key code and the modifiers held.
struct ShortcutKey {
    int virtualKey = 0;
    bool control = false, shift = false, alt = false;
    bool operator==(const ShortcutKey&) const = default;
};
// "Ctrl+Shift+S", "Alt+F4", "Del", "F5": modifiers (Ctrl, Shift, Alt) and one key (a letter, a
// digit, F1 to F24 or a named key) joined by "+", in any letter case. False for anything else.
bool ParseShortcut(std::string_view text, ShortcutKey& key);
// The ACCELERATORS statement (named like the menu, which the runtime loads beside it) for the
// items' shortcuts; empty when no item has one. A shortcut that is no key goes to problems.
std::string AcceleratorResourceScript(std::string_view resourceName, const FormMenu& menu,
                                      std::vector<std::string>& problems);

// The items a click reaches (named, neither separators nor holders of sub-menus), with the
// handler each calls.
std::vector<MenuCommand> MenuCommands(const FormMenu& menu);
std::string MenuHandlerName(std::string_view itemName);

// The items as the designer's menu bar takes them: parent identifier (0 on the bar),
// caption, identifier, flags (1 checked, 2 greyed), parents before their items.
struct MenuBarItem {
    int parentId = 0;
    std::string caption;
    int id = 0;
    int flags = 0;
};
std::vector<MenuBarItem> MenuBarItems(const FormMenu& menu);

const MenuItem* FindMenuItem(const FormMenu& menu, int id);

// The menu as the editor lists it: one item a row with its depth (the items' own sub-items
// left empty), parents before their items.
struct FlatMenuItem {
    int depth = 0;
    MenuItem item;
    bool operator==(const FlatMenuItem&) const = default;
};
std::vector<FlatMenuItem> FlattenMenu(const FormMenu& menu);
// The tree of a list; false with the reason when an item is deeper than the one above it
// plus one, or a name is no C++ name or is used twice (separators need no name).
bool BuildMenu(const std::vector<FlatMenuItem>& rows, FormMenu& menu, std::string& error);

// The menu editor's list and what its buttons do, without the window.
class MenuEditorModel {
public:
    explicit MenuEditorModel(const FormMenu& menu) : rows_(FlattenMenu(menu)) {}

    const std::vector<FlatMenuItem>& Rows() const { return rows_; }
    int Selected() const { return selected_; }
    void Select(int row) { selected_ = rows_.empty() ? -1 : std::clamp(row, 0, static_cast<int>(rows_.size()) - 1); }
    MenuItem* Current() { return selected_ >= 0 ? &rows_[static_cast<std::size_t>(selected_)].item : nullptr; }

    // A new item after the selected one (at its depth), selected; its name is suggested
    // from the caption when the user leaves it empty.
    void InsertAfter();
    void InsertBefore();
    void InsertSeparator();
    void Delete();
    // One level deeper (only under an item above it) or shallower; the item's own
    // sub-items move with it.
    bool Indent();
    bool Outdent();
    bool MoveUp();
    bool MoveDown();
    // What a row shows: four dots a level, the caption, the shortcut after a tab.
    static std::string RowText(const FlatMenuItem& row);
    // "mnuFileOpen" for "&Open..." under "&File".
    std::string SuggestedName(int row) const;
    bool Result(FormMenu& menu, std::string& error) const { return BuildMenu(rows_, menu, error); }

private:
    int SubtreeEnd(int row) const;  // one past the row's last sub-item
    std::vector<FlatMenuItem> rows_;
    int selected_ = -1;
};

}  // namespace quil::builder
