// Greeter: the COM class the welcome sample serves ("QuilWelcome.Greeter").
#pragma once

#include "quil/QuilAutomationObject.h"
#include "welcome.h"

class Greeter final : public QuilAutomationObject<IGreeter, &IID_IGreeter> {
public:
    static IUnknown* Create();
    HRESULT STDMETHODCALLTYPE Greet(BSTR name, BSTR* greeting) override;
};

extern const QuilClassEntry kWelcomeClasses[];
