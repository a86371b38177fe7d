// ComVariant: one VARIANT that clears itself, with the few conversions the environment needs
// when it talks to add-ins.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

class ComVariant {
public:
    ComVariant() { VariantInit(&value_); }
    ComVariant(const ComVariant& other) : ComVariant() { VariantCopy(&value_, const_cast<VARIANT*>(&other.value_)); }
    ComVariant& operator=(const ComVariant& other) {
        if (this != &other) VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
        return *this;
    }
    ~ComVariant() { VariantClear(&value_); }

    static ComVariant Text(const std::wstring& text) {
        ComVariant result;
        result.value_.vt = VT_BSTR;
        result.value_.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return result;
    }
    static ComVariant Long(long number) {
        ComVariant result;
        result.value_.vt = VT_I4;
        result.value_.lVal = number;
        return result;
    }
    // Shares a reference to the object (null gives an empty object reference).
    static ComVariant Object(IDispatch* object) {
        ComVariant result;
        result.value_.vt = VT_DISPATCH;
        result.value_.pdispVal = object;
        if (object) object->AddRef();
        return result;
    }
    static ComVariant Null() {
        ComVariant result;
        result.value_.vt = VT_NULL;
        return result;
    }

    VARIANT* Get() { return &value_; }
    const VARIANT* Get() const { return &value_; }
    VARTYPE Type() const { return value_.vt; }
    void Clear() { VariantClear(&value_); }

    // The value as text the way automation converts it ("True"/"False" for booleans);
    // empty when it cannot be converted.
    std::wstring AsText() const {
        if (value_.vt == VT_BSTR) return value_.bstrVal ? std::wstring(value_.bstrVal, SysStringLen(value_.bstrVal)) : L"";
        VARIANT converted;
        VariantInit(&converted);
        std::wstring text;
        if (SUCCEEDED(VariantChangeTypeEx(&converted, const_cast<VARIANT*>(&value_), LOCALE_USER_DEFAULT,
                                          VARIANT_ALPHABOOL, VT_BSTR)) &&
            converted.bstrVal)
            text.assign(converted.bstrVal, SysStringLen(converted.bstrVal));
        VariantClear(&converted);
        return text;
    }
    // The value as a 32-bit number; false when it is not one.
    bool ToLong(long* number) const {
        VARIANT converted;
        VariantInit(&converted);
        if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value_), 0, VT_I4))) return false;
        *number = converted.lVal;
        return true;
    }
    // What a caller that asks "true?" of an add-in's answer gets: a boolean or number that is
    // not zero, or a text that converts to one.
    bool IsTrue() const {
        VARIANT converted;
        VariantInit(&converted);
        const bool yes = SUCCEEDED(VariantChangeTypeEx(&converted, const_cast<VARIANT*>(&value_), LOCALE_USER_DEFAULT, 0,
                                                       VT_BOOL)) &&
                         converted.boolVal != VARIANT_FALSE;
        VariantClear(&converted);
        return yes;
    }
    // The object inside (through a by-reference variant too), or null; no reference added.
    IDispatch* Dispatch() const {
        const VARIANT* inner = value_.vt == (VT_BYREF | VT_VARIANT) ? value_.pvarVal : &value_;
        if (inner && inner->vt == VT_DISPATCH) return inner->pdispVal;
        if (inner && inner->vt == (VT_BYREF | VT_DISPATCH) && inner->ppdispVal) return *inner->ppdispVal;
        return nullptr;
    }

private:
    VARIANT value_;
};
