/*
 * Every runtime message box goes through QuilMessageBox, where a non-null hook set with
 * QuilSetMessageBoxHook answers instead of MessageBoxA.
 */
#include "quil/QuilPrompt.h"

namespace {
QuilMessageBoxHook g_hook = nullptr;
}

int QuilMessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    if (g_hook) return g_hook(owner, text, caption, flags);
    return MessageBoxA(owner, text, caption, flags);
}

QuilMessageBoxHook QuilSetMessageBoxHook(QuilMessageBoxHook hook) {
    const QuilMessageBoxHook previous = g_hook;
    g_hook = hook;
    return previous;
}
