#include "Greeter.h"

#include <string>

namespace {

HRESULT GreeterTypeInfo(ITypeInfo** info) {
    static ITypeInfo* cached = [] {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        ITypeLib* library = nullptr;
        ITypeInfo* found = nullptr;
        if (SUCCEEDED(LoadTypeLibEx(path, REGKIND_NONE, &library))) {
            library->GetTypeInfoOfGuid(IID_IGreeter, &found);
            library->Release();
        }
        return found;
    }();
    *info = cached;
    if (!cached) return TYPE_E_CANTLOADLIBRARY;
    cached->AddRef();
    return S_OK;
}

}  // namespace

const QuilClassEntry kWelcomeClasses[] = {
    {&CLSID_Greeter, &Greeter::Create, "Greeter", kQuilClassMultipleUse},
    {&LIBID_QuilWelcomeLib, nullptr, "QuilWelcome", 0},
};

IUnknown* Greeter::Create() { return static_cast<IGreeter*>(new Greeter); }
Greeter::Greeter() { QuilLockModule(); }
Greeter::~Greeter() { QuilUnlockModule(); }

HRESULT STDMETHODCALLTYPE Greeter::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IGreeter)) {
        *object = static_cast<IGreeter*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE Greeter::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE Greeter::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE Greeter::GetTypeInfoCount(UINT* count) {
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE Greeter::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    return index == 0 ? GreeterTypeInfo(info) : DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE Greeter::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    ITypeInfo* info = nullptr;
    HRESULT hr = GreeterTypeInfo(&info);
    if (FAILED(hr)) return hr;
    hr = DispGetIDsOfNames(info, names, count, ids);
    info->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE Greeter::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                          EXCEPINFO* exception, UINT* badArgument) {
    ITypeInfo* info = nullptr;
    HRESULT hr = GreeterTypeInfo(&info);
    if (FAILED(hr)) return hr;
    hr = DispInvoke(static_cast<IGreeter*>(this), info, id, flags, params, result, exception, badArgument);
    info->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE Greeter::Greet(BSTR name, BSTR* greeting) {
    if (!greeting) return E_POINTER;
    const std::wstring text = L"Hello, " + std::wstring(name && *name ? name : L"stranger") + L"!";
    *greeting = SysAllocString(text.c_str());
    return S_OK;
}
