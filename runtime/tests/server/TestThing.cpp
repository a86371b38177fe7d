#include "quil/QuilComManager.h"

#include "TestThing.h"

namespace {

HRESULT ThingTypeInfo(ITypeInfo** info) {
    static ITypeInfo* cached = [] {
        HMODULE module = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&ThingTypeInfo), &module);
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(module, path, MAX_PATH);
        ITypeLib* library = nullptr;
        ITypeInfo* found = nullptr;
        if (SUCCEEDED(LoadTypeLibEx(path, REGKIND_NONE, &library))) {
            library->GetTypeInfoOfGuid(IID_IQuilTestThing, &found);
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

const QuilClassEntry kTestServerClasses[] = {
    {&CLSID_TestThing, &TestThing::Create, "TestThing", kQuilClassMultipleUse},
    {&LIBID_QuilTestServerLib, nullptr, "QuilTest", 0},
};

IUnknown* TestThing::Create() { return static_cast<IQuilTestThing*>(new TestThing); }

TestThing::TestThing() { QuilLockModule(); }
TestThing::~TestThing() { QuilUnlockModule(); }

HRESULT STDMETHODCALLTYPE TestThing::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IQuilTestThing)) {
        *object = static_cast<IQuilTestThing*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TestThing::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE TestThing::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE TestThing::GetTypeInfoCount(UINT* count) {
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestThing::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    return index == 0 ? ThingTypeInfo(info) : DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE TestThing::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    ITypeInfo* info = nullptr;
    HRESULT hr = ThingTypeInfo(&info);
    if (FAILED(hr)) return hr;
    hr = DispGetIDsOfNames(info, names, count, ids);
    info->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE TestThing::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                            EXCEPINFO* exception, UINT* badArgument) {
    ITypeInfo* info = nullptr;
    HRESULT hr = ThingTypeInfo(&info);
    if (FAILED(hr)) return hr;
    hr = DispInvoke(static_cast<IQuilTestThing*>(this), info, id, flags, params, result, exception, badArgument);
    info->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE TestThing::Add(LONG a, LONG b, LONG* sum) {
    *sum = a + b;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestThing::get_Name(BSTR* value) {
    *value = SysAllocString(name_.c_str());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestThing::put_Name(BSTR value) {
    name_ = value ? value : L"";
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestThing::Fail() {
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetDescription(const_cast<LPOLESTR>(L"The thing failed on purpose."));
        create->SetSource(const_cast<LPOLESTR>(L"QuilTest.TestThing"));
        IErrorInfo* error = nullptr;
        create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error));
        SetErrorInfo(0, error);
        error->Release();
        create->Release();
    }
    return E_ACCESSDENIED;
}

HRESULT STDMETHODCALLTYPE TestThing::get_ProcessId(LONG* value) {
    *value = static_cast<LONG>(GetCurrentProcessId());
    return S_OK;
}
