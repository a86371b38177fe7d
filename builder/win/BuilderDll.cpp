// The builder add-in's DLL: an in-process COM server of the class "QuilRAravevi.Builder".
// In-process, because the builder answers events that come many at a time while the user
// works (property types, menu states, every form save) and hands back objects of the
// environment's own thread; its builds run on a worker thread of their own, so the
// environment never waits for a compiler either way.
#include "quil/QuilApp.h"

#include "Builder.h"

namespace {

HINSTANCE g_module = nullptr;

IUnknown* CreateBuilder() { return static_cast<IQuilBuilder*>(new quil::builder::win::Builder(g_module)); }

const QuilClassEntry kClasses[] = {
    {&CLSID_Builder, &CreateBuilder, "Builder", kQuilClassMultipleUse},
    {&LIBID_QuilRAravevi, nullptr, "QuilRAravevi", 0},
};

class BuilderApp : public QuilApp {
public:
    BuilderApp() : QuilApp(OleSetup::LeaveToHost) {}
    const QuilClassEntry* GetClassTable() override { return kClasses; }
};

BuilderApp g_app;

}  // namespace

extern "C" {
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) g_module = instance;
    return g_app.DllEntry(instance, reason);
}
STDAPI DllGetClassObject(REFCLSID c, REFIID i, void** o) { return QuilDllGetClassObject(c, i, o); }
STDAPI DllCanUnloadNow() { return QuilDllCanUnloadNow(); }
STDAPI DllRegisterServer() { return QuilDllRegisterServer(); }
STDAPI DllUnregisterServer() { return QuilDllUnregisterServer(); }
}
