// An ActiveX control's state in design mode, written back into its block: the surface asks
// the control to save itself through IPersistPropertyBag into a bag that turns each value
// into a line of the form description, the way the runtime's reader hands them back:
// text (line breaks as the bytes 0xFE and 0xFD), numbers, booleans as -1 and 0, fonts as
// font blocks, pictures into the form's blob table as "BLOB:n", and sub-objects between
// "IDispatchStart" and "IDispatchEnd".
#pragma once

#include <ocidl.h>

#include <string>

#include "FormDocument.h"

namespace corvane {

// Saves the control's state into the block of id as one step (or within the open one).
// False, with the reason, when the control cannot save itself through a property bag.
bool SaveActiveXState(FormDocument& document, ControlId id, IUnknown* control, std::string& error);

}  // namespace corvane
