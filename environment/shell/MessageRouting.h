// What the program's message loop does with a message before dispatching it: the main
// window's shortcuts (except keys the focused window edits with) and the dialog keys of
// the modeless windows. Tests pump their messages through it as the program does.
#pragma once

#include <windows.h>

#include <initializer_list>

class frmMain;

// True when the message was taken and must not be dispatched.
bool RouteBeforeDispatch(frmMain* main, std::initializer_list<HWND> modeless, MSG& message);
