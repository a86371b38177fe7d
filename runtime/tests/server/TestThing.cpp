/*
 * Supplies TestThing's methods and the class table the test servers return from GetClassTable,
 * pairing TestThing's CLSID with its creator and listing a type library id with no creator. A
 * caller gets a new object through Create, then adds numbers, stores and reads back a name, learns
 * which process serves it, and can trigger a failure that carries error info.
 */
#include "quil/QuilComManager.h"

#include "TestThing.h"

const QuilClassEntry kTestServerClasses[] = {
    {&CLSID_TestThing, &TestThing::Create, "TestThing", kQuilClassMultipleUse},
    {&LIBID_QuilTestServerLib, nullptr, "QuilTest", 0},
};

// The cast picks the IQuilTestThing base, so the returned IUnknown pointer is that interface's.
IUnknown* TestThing::Create() { return static_cast<IQuilTestThing*>(new TestThing); }

HRESULT STDMETHODCALLTYPE TestThing::Add(LONG a, LONG b, LONG* sum) {
    *sum = a + b;
    return S_OK;
}

// The caller owns the new BSTR and must free it.
HRESULT STDMETHODCALLTYPE TestThing::get_Name(BSTR* value) {
    *value = SysAllocString(name_.c_str());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestThing::put_Name(BSTR value) {
    // A null BSTR counts as an empty string, so it stores an empty name.
    name_ = value ? value : L"";
    return S_OK;
}

// Sets the thread's error info before failing so the caller can read the description and source;
// if CreateErrorInfo fails, E_ACCESSDENIED is still returned without them.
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
