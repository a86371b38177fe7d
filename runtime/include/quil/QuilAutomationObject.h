// QuilAutomationObject: the IUnknown and IDispatch of a COM class served by a program
// built on the runtime, for a dual interface described in the program's type library
// (resource 1 of the module that holds the class). The class implements only its own
// interface's methods; each object counts in the server's lock count while it lives.
//
//   class Greeter final : public QuilAutomationObject<IGreeter, &IID_IGreeter> { ... };
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "quil/QuilComManager.h"
#include "quil/QuilOwners.h"
#include "quil/com/QuilUnknown.h"

template <typename Interface, const IID* InterfaceId>
class QuilAutomationObject : public QuilUnknown<Interface, InterfaceId, &IID_IDispatch> {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        return index == 0 ? TypeInfo(info) : DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        QuilComPtr<ITypeInfo> info;
        const HRESULT hr = TypeInfo(info.Put());
        if (FAILED(hr)) return hr;
        return DispGetIDsOfNames(info.Get(), names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override {
        QuilComPtr<ITypeInfo> info;
        const HRESULT hr = TypeInfo(info.Put());
        if (FAILED(hr)) return hr;
        return DispInvoke(static_cast<Interface*>(this), info.Get(), id, flags, params, result, exception, badArgument);
    }

    // The interface's type information, from the type library of the module this code is in.
    static HRESULT TypeInfo(ITypeInfo** info) {
        static ITypeInfo* cached = [] {
            HMODULE module = nullptr;
            GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               reinterpret_cast<LPCWSTR>(&QuilAutomationObject::TypeInfo), &module);
            wchar_t path[MAX_PATH] = {};
            GetModuleFileNameW(module, path, MAX_PATH);
            QuilComPtr<ITypeLib> library;
            QuilComPtr<ITypeInfo> found;
            if (SUCCEEDED(LoadTypeLibEx(path, REGKIND_NONE, library.Put())) && library)
                library->GetTypeInfoOfGuid(*InterfaceId, found.Put());
            return found.Detach();  // kept for the life of the process
        }();
        if (!info) return E_POINTER;
        *info = cached;
        if (!cached) return TYPE_E_CANTLOADLIBRARY;
        cached->AddRef();
        return S_OK;
    }

protected:
    QuilAutomationObject() { QuilLockModule(); }
    ~QuilAutomationObject() override { QuilUnlockModule(); }
};
