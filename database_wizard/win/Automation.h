// Late-bound calls on the environment's objects, which Tablemaker knows only by IDispatch
// (as any add-in written in any language would), and the values inside the variants the
// environment hands over (by reference, or not).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "quil/QuilOwners.h"

namespace quil::tablemaker::win {

// The variant an argument arrives in, looking through a by-reference variant.
const VARIANT& Inner(const VARIANT& value);
std::wstring VariantText(const VARIANT& value);
// The object inside, with a reference of its own; none when there is none.
QuilComPtr<IDispatch> VariantObject(const VARIANT& value);

// Calls member `name` with the arguments in their written order (method or property get).
// False when the object lacks the member or the call failed.
bool CallMember(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments, QuilVariant* result = nullptr);

}  // namespace quil::tablemaker::win
