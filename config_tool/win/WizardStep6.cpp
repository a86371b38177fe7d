// Step 6: what Finish will write.
#include "Kitprep_Window.h"
#include "WizardSteps.h"

BOOL CWizardStep_6::PreCreateWindow(CREATESTRUCTA& params) {
    AddControl(&lblIntro, "Label", "lblIntro");
    AddControl(&txtConfig, "TextBox", "txtConfig");
    return CWizardStep::PreCreateWindow(params);
}

// Refilled on every entry, so the summary follows the settings as the earlier pages last left
// them.
void CWizardStep_6::EnterStep() { txtConfig.SetText(kitprep::SummaryText(wizard_->Settings()).c_str()); }
