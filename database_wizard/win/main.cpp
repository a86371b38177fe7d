// Tablemaker: the database form wizard, an add-in of Quillon served as a COM local server.
// Started by COM (-Embedding) it lives while the environment holds its Wizard object;
// /RegServer and /UnregServer write and remove its registry entries.
#include <windows.h>

#include "WizardAddIn.h"
#include "quil/QuilApp.h"

namespace {

IUnknown* CreateWizard() { return static_cast<ITablemakerWizard*>(new quil::tablemaker::win::WizardAddIn()); }

const QuilClassEntry kClasses[] = {
    {&CLSID_Wizard, &CreateWizard, "Wizard", kQuilClassMultipleUse},
    {&LIBID_Tablemaker, nullptr, "Tablemaker", 0},
};

class TablemakerApp : public QuilApp {
public:
    const QuilClassEntry* GetClassTable() override { return kClasses; }
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    TablemakerApp app;
    return app.Run(instance, previous, commandLine, show);
}
