// The main window's menu tree and pop-up menus, as data.
#pragma once

#include <windows.h>

#include <vector>

#include "base/MenuModel.h"

void BuildMainMenuTree(MenuModel& menus);
void BuildPopupMenus(MenuModel& popups);

// Accelerator entries for every item with a shortcut ("Ctrl+N", "F4", "Shift+F1", "Del").
std::vector<ACCEL> MenuAccelerators(MenuModel& menus);
bool ParseShortcut(const std::wstring& text, ACCEL& accel);
