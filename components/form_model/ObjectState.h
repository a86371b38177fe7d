// The saved state of an ActiveX control: the property lines its property bag wrote when the
// designer asked the control to save itself. They sit between the block's geometry and its
// user properties, the place the runtime's reader hands them back from.
#pragma once

#include <string>
#include <vector>

#include "FormDocument.h"

namespace corvane {

// Whether a statement can be one line of a saved state: a property line ("Key= value"),
// or EndFont closing a font block; no line breaks or NULs, no leading blank.
bool ValidStateStatement(const std::string& statement);

// Puts statements in place of the lines the control wrote before (everything of the main
// section after the geometry, font blocks and sub-object sections included), as one step
// or within the open one. False, changing nothing, for the form, a built-in kind, a
// control that is gone, or a statement the description cannot hold.
bool ReplaceObjectState(FormDocument& document, ControlId id, const std::vector<std::string>& statements);

}  // namespace corvane
