// Step 1: the Internet Explorer of the machine, whose components the environment uses.
#include "Kitprep_Window.h"
#include "WizardSteps.h"

namespace {
// In COLORREF order these are RGB(255,0,0) and RGB(0,128,0).
constexpr COLORREF kRed = 255, kGreen = 32768;
}

BOOL CWizardStep_1::PreCreateWindow(CREATESTRUCTA& params) {
    AddControl(&lblIntro, "Label", "lblIntro");
    AddControl(&lblVersion, "Label", "lblVersion");
    return CWizardStep::PreCreateWindow(params);
}

void CWizardStep_1::InitStep() {
    std::string version;
    // A missing registry value gives 0, which the page treats as no usable Internet Explorer.
    // Otherwise the level comes from the version text.
    data_->ieLevel = system_->MachineValue("Software\\Microsoft\\Internet Explorer", "Version", version)
                         ? kitprep::IeLevel(version)
                         : 0;
}

void CWizardStep_1::EnterStep() {
    if (data_->ieLevel == 0) {
        lblVersion.SetCaption("It seems that your system does not have IE4.01 SP1 or later installed. Please install "
                              "this product and then run Quillon setup again.");
        lblVersion.SetColour(kRed);
    } else {
        lblVersion.SetCaption("Wizard detected that you are running IE version 4.01 SP1 or later; installation can "
                              "continue");
        lblVersion.SetColour(kGreen);
    }
}

// Leaving is refused in both directions while the level is 0, and the message under the version
// changes to say why.
bool CWizardStep_1::LeaveStep(bool) {
    if (data_->ieLevel != 0) return true;
    lblVersion.SetCaption("Please install Microsoft Internet Explorer 4.01 with Service Pack 1; then re-run Quillon setup");
    return false;
}
