// The local-server test add-in.
#include "quil/QuilApp.h"

#include "TestAddIn.h"

namespace {

// Same add-in with id 8 and its own long name, so events and answers show which server handled
// them.
IUnknown* CreateLocal() { return static_cast<IQuilTestAddIn*>(new TestAddIn(8, L"Test add-in (local server)")); }

const QuilClassEntry kClasses[] = {
    {&CLSID_Local, &CreateLocal, "Local", kQuilClassMultipleUse},
    {&LIBID_QuilTestAddIns, nullptr, "QuilTestAddIns", 0},
};

class AddInApp : public QuilApp {
public:
    const QuilClassEntry* GetClassTable() override { return kClasses; }
};

}  // namespace

// Run gets the WinMain arguments unchanged, and its result becomes the process exit code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    AddInApp app;
    return app.Run(instance, previous, commandLine, show);
}
