/*
 * Decides whether a key-down belongs to the focused window rather than to the program's
 * accelerators. Function keys qualify when the focus carries the kKeepsFunctionKeys property.
 * Editing keys qualify only when the focused window's WM_GETDLGCODE answer says it takes typing.
 */
#include "base/ShortcutKeys.h"

namespace {

bool IsEditingKey(WPARAM key, bool control, bool shift, bool alt) {
    if (alt) return false;
    switch (key) {
    case VK_DELETE:
    // Backspace always qualifies; Delete qualifies only without Control, which covers plain Del
    // and Shift+Del.
    case VK_BACK: return !control || key == VK_BACK;
    // Ctrl+Ins and Shift+Ins qualify; Insert alone does not.
    case VK_INSERT: return control || shift;
    case 'C':
    case 'X':
    case 'V':
    case 'A':
    case 'Z':
    // Letters qualify only with Control and without Shift, so Ctrl+Shift+Z stays with the
    // accelerators.
    case 'Y': return control && !shift;
    default: return false;
    }
}

}  // namespace

bool FocusUsesKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    HWND focus = GetFocus();
    // Keys addressed to a window other than the focused one are left to the accelerators.
    if (!focus || message.hwnd != focus) return false;
    // GetKeyState sets the high bit, making the value negative, while the key is down.
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
    if (!alt && message.wParam >= VK_F1 && message.wParam <= VK_F12 && GetPropW(focus, kKeepsFunctionKeys)) return true;
    if (!IsEditingKey(message.wParam, control, shift, alt)) return false;
    // Windows that take typing say so when asked for their dialog code.
    const LRESULT code = SendMessageW(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
    return (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_HASSETSEL)) != 0;
}
