/*
 * Lists Greeter and its type library in the sample's class table. Create hands out a new object as
 * IGreeter, and Greet answers "Hello, <name>!", using "stranger" for a null or empty name.
 */
#include "Greeter.h"

#include <string>

const QuilClassEntry kWelcomeClasses[] = {
    {&CLSID_Greeter, &Greeter::Create, "Greeter", kQuilClassMultipleUse},
    {&LIBID_QuilWelcomeLib, nullptr, "QuilWelcome", 0},
};

IUnknown* Greeter::Create() { return static_cast<IGreeter*>(new Greeter); }

HRESULT STDMETHODCALLTYPE Greeter::Greet(BSTR name, BSTR* greeting) {
    if (!greeting) return E_POINTER;
    const std::wstring text = L"Hello, " + std::wstring(name && *name ? name : L"stranger") + L"!";
    *greeting = SysAllocString(text.c_str());
    return S_OK;
}
