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

#include <string>
#include <string_view>
#include <vector>

#include "FormClassCode.h"

namespace quil::builder {

struct MenuItem {
    std::string caption;   // "-" is a separator
    std::string name;
    std::string shortcut;  // "Ctrl+N"; shown only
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

}  // namespace quil::builder
