// Step 4: the Win32 help file and, with two compilers, which one builds.
#include "Kitprep_Window.h"
#include "WizardSteps.h"

const QuilEventEntry CWizardStep_4::kEvents[] = {
    BEGIN_CONTROL_EVENTS("cmdSelButton")
    ON_AX_EVENT(CWizardStep_4, When_cmdSelButtonClick, -600, 0)
    END_CONTROL_EVENTS()
};

BOOL CWizardStep_4::PreCreateWindow(CREATESTRUCTA& params) {
    AddControl(&lblIntro, "Label", "lblIntro");
    AddControl(&lblHelp, "Label", "lblHelp");
    AddControl(&txtWin32Hlp, "TextBox", "txtWin32Hlp");
    AddControl(&cmdSelButton, "Button", "cmdSelButton");
    AddControl(&lblCompilerPreference, "Label", "lblCompilerPreference");
    AddControl(&rbPrimaryMSVC, "RadioButton", "rbPrimaryMSVC");
    AddControl(&rbPrimaryGNU, "RadioButton", "rbPrimaryGNU");
    SetEventTable(kEvents);
    return CWizardStep::PreCreateWindow(params);
}

void CWizardStep_4::InitStep() {
    const std::string setup = "Software\\Microsoft\\VisualStudio\\6.0\\Setup";
    for (const std::string& name : system_->MachineSubkeys(setup)) {
        std::string folder;
        // Only subkeys whose names begin with "MSDN" and that have a ProductDir count. The first
        // such key ends the search, even when it holds no .col file.
        if (name.rfind("MSDN", 0) != 0 || !system_->MachineValue(setup + "\\" + name, "ProductDir", folder)) continue;
        const std::string collection = system_->FirstMatch(folder + "\\*.col");
        if (!collection.empty()) txtWin32Hlp.SetText((folder + "\\" + collection).c_str());
        break;
    }
}

void CWizardStep_4::EnterStep() {
    const int available = kitprep::CompilerAvailability(*data_);
    const bool both = available == 3;
    // The choice of compiler is shown only when both are available, but the checks below are set
    // in every case, so LeaveStep still records one.
    lblCompilerPreference.Show(both);
    rbPrimaryMSVC.Show(both);
    rbPrimaryGNU.Show(both);
    // A value of 3 or 1 checks MSVC and 2 checks GNU. Any other value checks neither, and
    // LeaveStep then records None.
    rbPrimaryMSVC.SetCheck(available == 3 || available == 1);
    rbPrimaryGNU.SetCheck(available == 2);
}

bool CWizardStep_4::LeaveStep(bool) {
    const std::string help = TextOf(txtWin32Hlp);
    // An empty help path is accepted, and a path that is given must open.
    if (!help.empty() && !system_->Opens(help)) {
        Ask(help + "\r\nThis is not a valid file (I can't open it)", MB_OK | MB_ICONERROR);
        return false;
    }
    data_->helpPath = help;
    data_->primary = rbPrimaryMSVC.GetCheck()  ? kitprep::PrimaryCompiler::Msvc
                     : rbPrimaryGNU.GetCheck() ? kitprep::PrimaryCompiler::Gnu
                                               : kitprep::PrimaryCompiler::None;
    return true;
}

void CWizardStep_4::When_cmdSelButtonClick() {
    std::string path = TextOf(txtWin32Hlp);
    // The chooser starts from the current text, and the box is updated only when a file was
    // chosen.
    if (system_->ChooseFile(m_hWnd, "Select file...",
                            "Help collection (*.col)|*.col|HTML Help file (*.chm)|*.chm|Old help files (*.hlp)|*.hlp|"
                            "All files (*.*)|*.*",
                            path))
        txtWin32Hlp.SetText(path.c_str());
}
