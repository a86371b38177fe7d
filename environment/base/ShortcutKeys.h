// Which window a key belongs to. The main menu's shortcuts are an accelerator table for
// the whole program, but a key the focused window edits with (Del, Backspace, Ctrl+C, X,
// V, A, Z, Y, Ctrl+Ins, Shift+Ins, Shift+Del) belongs to that window: typed into the Find
// box it edits the Find box, typed into the editor it edits the text.
#pragma once

#include <windows.h>

// A window that gives function keys a meaning of its own (the property grid's F1 and F4)
// carries this window property: F1 to F12 without Alt then belong to it while it has the focus.
inline constexpr wchar_t kKeepsFunctionKeys[] = L"QuillonKeepsFunctionKeys";

// True when the message is a key that the focused window takes itself.
bool FocusUsesKey(const MSG& message);
