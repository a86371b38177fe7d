// The environment's own window messages, in one place so that no two mean the same number.
#pragma once

#include <windows.h>

// The class-tree parser has results waiting: the window that receives it brings them in.
inline constexpr UINT kParseResultsMessage = WM_APP + 1;
// The main window came to the front: its floating tool windows go back above it.
inline constexpr UINT kRaiseToolWindowsMessage = WM_APP + 2;
