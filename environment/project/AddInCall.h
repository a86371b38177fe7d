// Late-bound calls into add-ins: members asked for by name, as any automation client does,
// so add-ins may be written in any language that serves IDispatch.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "base/ComVariant.h"

struct AddInFailure {
    long number = 0;  // a control-facility error's own number, else the HRESULT
    std::wstring description;
};

// Calls member `name` of the object with the arguments in their written order. On failure
// gives what the object reported.
bool CallByName(IDispatch* object, const wchar_t* name, WORD kind, std::vector<VARIANT> arguments,
                ComVariant* result, AddInFailure* failure);

// The same in two steps, for callers that call one member often.
bool MemberId(IDispatch* object, const wchar_t* name, DISPID* id, AddInFailure* failure);
bool CallById(IDispatch* object, DISPID id, WORD kind, std::vector<VARIANT> arguments, ComVariant* result,
              AddInFailure* failure);

// "Error of addin: 0x1F41::No such property 'X'".
std::wstring AddInErrorText(const AddInFailure& failure);
