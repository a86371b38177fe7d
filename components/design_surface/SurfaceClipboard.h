// The system clipboard for controls: the private format (the control blocks with their
// pictures, FormClipboard.h) and the same blocks as plain text, so that controls paste into
// another form with their pictures and into a text editor as readable lines.
#pragma once

#include <windows.h>

#include <optional>

#include "FormClipboard.h"

namespace corvane {

// The private format's name, registered with the system.
inline constexpr char kControlsClipboardFormat[] = "Quillon Form Controls";

bool PutControlsOnClipboard(HWND owner, const ClipboardPayload& payload);
// The private format when it is there, else text that holds control blocks; none when the
// clipboard holds neither.
std::optional<ClipboardPayload> ControlsFromClipboard(HWND owner);
bool ClipboardHasControls();

}  // namespace corvane
