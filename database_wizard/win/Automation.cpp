/*
 * Reads values out of the variants the environment passes and calls members of its objects by
 * name. Inner strips one level of by-reference variant, so VariantText and VariantObject accept a
 * value in either form. CallMember looks the name up with GetIDsOfNames and then invokes it as a
 * method or property get.
 */
#include "Automation.h"

#include <algorithm>

namespace quil::tablemaker::win {

const VARIANT& Inner(const VARIANT& value) {
    // Only one level is unwrapped, and a by-reference variant with a null pointer is returned as
    // it stands.
    if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal) return *value.pvarVal;
    return value;
}

std::wstring VariantText(const VARIANT& value) {
    const VARIANT& inner = Inner(value);
    if (inner.vt == VT_BSTR) return inner.bstrVal ? std::wstring(inner.bstrVal, SysStringLen(inner.bstrVal)) : L"";
    QuilVariant converted;
    // Non-string values such as numbers are converted to text, and VARIANT_ALPHABOOL gives
    // booleans as words rather than digits; a failed conversion yields an empty string.
    if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&inner), VARIANT_ALPHABOOL, VT_BSTR)) ||
        !converted.bstrVal)
        return L"";
    return std::wstring(converted.bstrVal, SysStringLen(converted.bstrVal));
}

QuilComPtr<IDispatch> VariantObject(const VARIANT& value) {
    const VARIANT& inner = Inner(value);
    IDispatch* object = nullptr;
    if (inner.vt == VT_DISPATCH) object = inner.pdispVal;
    else if (inner.vt == (VT_BYREF | VT_DISPATCH) && inner.ppdispVal) object = *inner.ppdispVal;
    return QuilComPtr<IDispatch>::Share(object);
}

bool CallMember(IDispatch* object, const wchar_t* name, std::vector<VARIANT> arguments, QuilVariant* result) {
    if (!object) return false;
    DISPID id = 0;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
    // Invoke takes the arguments last first.
    std::reverse(arguments.begin(), arguments.end());
    // No named arguments are passed, so every argument is positional.
    DISPPARAMS parameters{arguments.empty() ? nullptr : arguments.data(), nullptr, static_cast<UINT>(arguments.size()), 0};
    QuilVariant ignored;
    // A result is always received, into a local variant when the caller wants none.
    QuilVariant* answer = result ? result : &ignored;
    // The caller learns only whether the call worked, so no exception details are asked
    // for (Invoke takes a null EXCEPINFO) and none are made only to be freed.
    return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                    &parameters, answer->Put(), nullptr, nullptr));
}

}  // namespace quil::tablemaker::win
