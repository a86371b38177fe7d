// Where the main window meets the add-in host: menus opening, add-in items and toolbar
// buttons chosen, and the Project menu's add-in commands.
#pragma once

class clsAddIns;
class clsMenus;
class frmMain;

void ConnectAddInsToMainWindow(frmMain& main, clsAddIns& host, clsMenus& handler);
void DisconnectAddInsFromMainWindow(frmMain& main);
