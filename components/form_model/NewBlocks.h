// Blocks for new forms and controls, written in the canonical layout: "Key= value" lines
// in the kind table's order, the font block, the user properties, an empty events block.
#pragma once

#include <string_view>

#include "FormBlock.h"
#include "Geometry.h"

namespace corvane {

FormBlock NewFormBlock(std::string_view name, const LineStyle& style);

// A control of a built-in kind, or of an ActiveX control keyed by ProgID or class
// identifier (geometry and the common user properties only). Caption and Text start as
// the name, as the toolbox leaves them.
FormBlock NewControlBlock(std::string_view kindKey, std::string_view name, const Rect& rect, int tabIndex,
                          const LineStyle& style);

}  // namespace corvane
