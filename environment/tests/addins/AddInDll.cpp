// The in-process test add-in.
#include "quil/QuilApp.h"

#include "TestAddIn.h"

namespace {

// Returns the object as IQuilTestAddIn with id 7, so a test can tell it from the local server's
// add-in, which has id 8.
IUnknown* CreateInProc() { return static_cast<IQuilTestAddIn*>(new TestAddIn(7, L"Test add-in (in-process)")); }

// QuilApp reads this table through GetClassTable; the type library row has no factory.
const QuilClassEntry kClasses[] = {
    {&CLSID_InProc, &CreateInProc, "InProc", kQuilClassMultipleUse},
    {&LIBID_QuilTestAddIns, nullptr, "QuilTestAddIns", 0},
};

class AddInApp : public QuilApp {
public:
    // Unlike the local server's app, this one passes OleSetup::LeaveToHost to QuilApp.
    AddInApp() : QuilApp(OleSetup::LeaveToHost) {}
    const QuilClassEntry* GetClassTable() override { return kClasses; }
};

AddInApp g_app;

}  // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) { return g_app.DllEntry(instance, reason); }
STDAPI DllGetClassObject(REFCLSID c, REFIID i, void** o) { return QuilDllGetClassObject(c, i, o); }
STDAPI DllCanUnloadNow() { return QuilDllCanUnloadNow(); }
STDAPI DllRegisterServer() { return QuilDllRegisterServer(); }
STDAPI DllUnregisterServer() { return QuilDllUnregisterServer(); }
}
