// Text and automation helpers of the add-in: UTF-8 (what the portable code reads) to and
// from UTF-16 (what COM passes), the values inside the variants the host sends, and
// late-bound calls on objects known only by IDispatch (the design surface, its property
// sets, the designer's menu bar).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <vector>

#include "quil/QuilOwners.h"

namespace quil::builder::win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
// Tool output: UTF-8 when it is valid UTF-8, else the ANSI code page.
std::wstring WideFromToolText(std::string_view bytes);

std::wstring BstrText(BSTR text);

// The variant a host argument arrives in, through a by-reference variant.
const VARIANT& Inner(const VARIANT& value);
std::wstring VariantText(const VARIANT& value);
bool VariantLong(const VARIANT& value, long& number);
// The object inside (a reference added), or none.
QuilComPtr<IDispatch> VariantObject(const VARIANT& value);

// Late-bound member calls; false when the object lacks the member or it failed.
bool LateGet(IDispatch* object, const wchar_t* name, QuilVariant& result, std::vector<VARIANT> arguments = {});
bool LateCall(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments, QuilVariant* result = nullptr);
bool LatePut(IDispatch* object, const wchar_t* name, const VARIANT& value);

// The elements of a list the host passes: a SAFEARRAY of variants, or a collection object
// with Item (1-based) and count. Empty when it is neither.
std::vector<QuilVariant> ListItems(const VARIANT& list);

QuilVariant BoolVariant(bool value);

}  // namespace quil::builder::win
