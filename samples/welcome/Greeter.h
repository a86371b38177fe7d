// Greeter: the COM class the welcome sample serves ("QuilWelcome.Greeter").
#pragma once

#include "quil/QuilComManager.h"
#include "welcome.h"

class Greeter final : public IGreeter {
public:
    static IUnknown* Create();
    Greeter();
    ~Greeter();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* badArgument) override;
    HRESULT STDMETHODCALLTYPE Greet(BSTR name, BSTR* greeting) override;

private:
    LONG references_ = 1;
};

extern const QuilClassEntry kWelcomeClasses[];
