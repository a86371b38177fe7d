// The test in-process server: serves TestThing from a DLL.
#include "quil/QuilApp.h"

#include "TestThing.h"

namespace {

// Only GetClassTable is overridden, so the classes this DLL serves come from kTestServerClasses,
// the same table the local server uses.
class ServerApp : public QuilApp {
public:
    // Unlike the local server's ServerApp, which uses the base's default constructor, this one
    // passes OleSetup::LeaveToHost to QuilApp.
    ServerApp() : QuilApp(OleSetup::LeaveToHost) {}
    const QuilClassEntry* GetClassTable() override { return kTestServerClasses; }
};

// A namespace-scope object, so it is constructed before loader notifications reach DllMain, which
// hands each one to it.
ServerApp g_app;

}  // namespace

extern "C" {
// The reserved third argument is dropped; the four COM exports below forward unchanged to the Quil
// DLL helpers.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) { return g_app.DllEntry(instance, reason); }
STDAPI DllGetClassObject(REFCLSID c, REFIID i, void** o) { return QuilDllGetClassObject(c, i, o); }
STDAPI DllCanUnloadNow() { return QuilDllCanUnloadNow(); }
STDAPI DllRegisterServer() { return QuilDllRegisterServer(); }
STDAPI DllUnregisterServer() { return QuilDllUnregisterServer(); }
}
