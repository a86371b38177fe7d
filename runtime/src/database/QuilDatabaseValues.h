// The database layer's values as the runtime holds them: text in the program's code page,
// VARIANTs as automation and DAO give them.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

#include "Value.h"

namespace quil::runtime {

std::string CodePageToUtf8(const char* text);
std::string Utf8ToCodePage(const std::string& text);

// Null as VT_NULL, whole numbers as VT_I4 (VT_I8 beyond 32 bits), text as a BSTR, bytes as
// an array of VT_UI1. value must be initialised; what it held is cleared.
void ValueToVariant(const database::Value& from, VARIANT* value);
// VT_EMPTY and VT_NULL as Null, booleans as 1 and 0, dates and currency as their number,
// byte arrays as bytes; anything else through its text.
database::Value VariantToValue(const VARIANT& value);

}  // namespace quil::runtime
