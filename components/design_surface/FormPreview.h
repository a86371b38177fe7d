// The preview: the form as the running program will show it, without building. A window
// of the runtime is made from the document's current text and blob table, with a control
// object for every built-in control (as the form's generated class declares them) and the
// shape table the generated code would carry; ActiveX controls are made by the runtime
// itself, in user mode. The window is modeless and goes away with its object when the user
// closes it (or when its owner goes).
#pragma once

#include <windows.h>

#include "FormDocument.h"

namespace corvane {

// The preview window, shown; null when the runtime cannot make it.
HWND ShowFormPreview(const FormDocument& document, HWND owner);

}  // namespace corvane
