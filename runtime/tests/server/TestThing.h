// TestThing: a dual automation object served by the test servers.
#pragma once

#include <windows.h>

#include <string>

#include "quil/QuilAutomationObject.h"
#include "testthing.h"

// IDispatch support comes from QuilAutomationObject, given the dual interface and its IID; this
// class supplies only that interface's methods.
class TestThing final : public QuilAutomationObject<IQuilTestThing, &IID_IQuilTestThing> {
public:
    // The creator that kTestServerClasses lists for CLSID_TestThing.
    static IUnknown* Create();

    HRESULT STDMETHODCALLTYPE Add(LONG a, LONG b, LONG* sum) override;
    HRESULT STDMETHODCALLTYPE get_Name(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE put_Name(BSTR value) override;
    HRESULT STDMETHODCALLTYPE Fail() override;
    HRESULT STDMETHODCALLTYPE get_ProcessId(LONG* value) override;

private:
    // Every new object starts with the name "thing" until put_Name replaces it.
    std::wstring name_ = L"thing";
};

extern const QuilClassEntry kTestServerClasses[];
