// How the environment's automation faces report failures to add-ins: an error number in the
// control facility with its description in the thread's error information, which callers see
// as the automation exception's number and text.
#pragma once

#include <windows.h>
#include "quil/QuilOwners.h"
#include <oleauto.h>

#include <string>

inline HRESULT AutomationErrorCode(long number) {
    return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, static_cast<unsigned>(number) & 0xFFFF);
}

inline HRESULT RaiseAutomationError(long number, const std::wstring& description, const std::wstring& source = L"Quillon") {
    QuilComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(create.Put()))) {
        create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
        create->SetSource(const_cast<LPOLESTR>(source.c_str()));
        QuilComPtr<IErrorInfo> error;
        if (SUCCEEDED(create.As(error))) SetErrorInfo(0, error.Get());
    }
    return AutomationErrorCode(number);
}

inline BSTR AllocText(const std::wstring& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

inline std::wstring FromBstr(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

inline VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }
