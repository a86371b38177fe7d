// The binding of controls to the system-class windows they subclass: which control a
// window belongs to and the procedure it had before. A window procedure runs on the thread
// that made its window, so each thread keeps the bindings of its own windows, and finding
// one costs no call into the system (a window property or a window long would).
#pragma once

#include <windows.h>

class QuilControl;

namespace quil::controls {

struct ControlBinding {
    QuilControl* control = nullptr;  // null once the control has let go of the window
    WNDPROC previous = nullptr;
};

// The binding of a window, or null.
ControlBinding* FindBinding(HWND window);
// Makes the binding before the window is subclassed (so a message can never miss it).
ControlBinding& AddBinding(HWND window, QuilControl* control);
void RemoveBinding(HWND window);

}  // namespace quil::controls
