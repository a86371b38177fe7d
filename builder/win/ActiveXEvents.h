// The events of an ActiveX control from its type information: the control's class (from its
// ProgID or "{class identifier}"), its type library from the registry, the default source
// interface of the class, and the event's dispatch identifier and parameters as C++ types
// a handler can declare (the runtime's event thunks convert the variants to them).
#pragma once

#include <optional>
#include <string_view>

#include "FormClassModel.h"

#include <oaidl.h>

#include "quil/QuilOwners.h"

namespace quil::builder::win {

std::optional<EventSignature> ActiveXEvent(std::string_view kindKey, std::string_view eventName);

// The class identifier of a kind key (a ProgID or "{class identifier}").
bool ClassId(std::string_view key, CLSID& id);
// The class's type information from the library its registry entry names (any version).
QuilComPtr<ITypeInfo> ClassTypeInfo(const CLSID& id);

}  // namespace quil::builder::win
