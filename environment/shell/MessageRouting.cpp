#include "shell/MessageRouting.h"

#include "shell/frmMain.h"

bool RouteBeforeDispatch(frmMain* main, std::initializer_list<HWND> modeless, MSG& message) {
    if (main && main->Handle() && main->TranslateShortcut(message)) return true;
    // Enter, Escape, Tab and Alt+letter work in a modeless dialog only through the dialog
    // manager.
    for (HWND window : modeless)
        if (window && IsWindowVisible(window) && IsDialogMessageW(window, &message)) return true;
    return false;
}
