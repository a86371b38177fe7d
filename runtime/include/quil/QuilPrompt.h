// Every message box of the runtime library goes through here, so that tests (and
// programs that want to) can see the texts and give the answers.
#pragma once

#include <windows.h>

using QuilMessageBoxHook = int (*)(HWND owner, const char* text, const char* caption, UINT flags);

// Shows the message, or hands it to the hook when one is set; returns the answer (IDYES...).
int QuilMessageBox(HWND owner, const char* text, const char* caption, UINT flags);
// Sets the hook (null restores the real message box); returns the previous one.
QuilMessageBoxHook QuilSetMessageBoxHook(QuilMessageBoxHook hook);
