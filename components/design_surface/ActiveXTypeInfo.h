// Reads an ActiveX control's class from its type information into the description the form
// model lists it by: the readable and writable properties of its default dispatch
// interface, typed, and the events of its default source interface with their parameters.
#pragma once

#include <windows.h>

#include <string_view>

#include "ActiveXKinds.h"

namespace corvane {

// The property type a value of this variant type takes in the properties window; typeName
// is the type's own name where the type information names one ("OLE_COLOR", "IFontDisp"),
// isEnum whether it is an enumeration. -1 for values no property row can edit (objects).
int PropertyTypeOf(int variantType, std::string_view typeName, bool isEnum);

// From the control's class information (IProvideClassInfo, else its class identifier's
// coclass in the library its dispatch interface comes from), or only its properties from
// its dispatch interface when no coclass is found; false when there is no type information.
bool DescribeActiveXClass(IUnknown* control, ActiveXKindInfo& info);

}  // namespace corvane
