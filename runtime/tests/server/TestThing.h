// TestThing: a dual automation object served by the test servers.
#pragma once

#include <windows.h>

#include <string>

#include "testthing.h"

class TestThing final : public IQuilTestThing {
public:
    static IUnknown* Create();
    TestThing();
    ~TestThing();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;
    HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG* sum) override;
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_Name(BSTR value) override;
    HRESULT STDMETHODCALLTYPE Fail() override;
    HRESULT STDMETHODCALLTYPE get_ProcessId(LONG* value) override;

private:
    LONG references_ = 1;
    std::wstring name_ = L"thing";
};

extern const QuilClassEntry kTestServerClasses[];
