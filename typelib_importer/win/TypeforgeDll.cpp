// Typeforge's DLL: an in-process COM server of the class "Typeforge.Importer". In-process,
// because an import is one call that the caller waits for, and the library it reads is
// loaded into the caller's process anyway.
#include "quil/QuilApp.h"

#include "Importer.h"

namespace {

IUnknown* CreateImporter() { return static_cast<IImporter*>(new typeforge::Importer()); }

const QuilClassEntry kClasses[] = {
    {&CLSID_Importer, &CreateImporter, "Importer", kQuilClassMultipleUse},
    {&LIBID_Typeforge, nullptr, "Typeforge", 0},
};

class TypeforgeApp : public QuilApp {
public:
    TypeforgeApp() : QuilApp(OleSetup::LeaveToHost) {}
    const QuilClassEntry* GetClassTable() override { return kClasses; }
};

TypeforgeApp g_app;

}  // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) { return g_app.DllEntry(instance, reason); }
STDAPI DllGetClassObject(REFCLSID c, REFIID i, void** o) { return QuilDllGetClassObject(c, i, o); }
STDAPI DllCanUnloadNow() { return QuilDllCanUnloadNow(); }
STDAPI DllRegisterServer() { return QuilDllRegisterServer(); }
STDAPI DllUnregisterServer() { return QuilDllUnregisterServer(); }
}
