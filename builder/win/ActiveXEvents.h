// The events of an ActiveX control from its type information: the control's class (from its
// ProgID or "{class identifier}"), its type library from the registry, the default source
// interface of the class, and the event's dispatch identifier and parameters as C++ types
// a handler can declare (the runtime's event thunks convert the variants to them).
#pragma once

#include <optional>
#include <string_view>

#include "FormClassModel.h"

namespace quil::builder::win {

std::optional<EventSignature> ActiveXEvent(std::string_view kindKey, std::string_view eventName);

}  // namespace quil::builder::win
