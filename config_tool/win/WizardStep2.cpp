// Step 2: Microsoft Visual C++, found in the registry or chosen.
#include <cctype>

#include "Kitprep_Window.h"
#include "WizardSteps.h"

const QuilEventEntry CWizardStep_2::kEvents[] = {
    BEGIN_CONTROL_EVENTS("rbNoMSVC")
    ON_AX_EVENT(CWizardStep_2, When_RBClick, -600, 0)
    BEGIN_CONTROL_EVENTS("rbMSVC")
    ON_AX_EVENT(CWizardStep_2, When_RBClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdSelButton")
    ON_AX_EVENT(CWizardStep_2, When_cmdSelButtonClick, -600, 0)
    END_CONTROL_EVENTS()
};

namespace {
// In COLORREF order these are RGB(128,128,128) and RGB(0,0,0).
constexpr COLORREF kGrey = 8421504, kBlack = 0;
}

BOOL CWizardStep_2::PreCreateWindow(CREATESTRUCTA& params) {
    AddControl(&lblIntro, "Label", "lblIntro");
    AddControl(&rbNoMSVC, "RadioButton", "rbNoMSVC");
    AddControl(&rbMSVC, "RadioButton", "rbMSVC");
    AddControl(&lblMSVC, "Label", "lblMSVC");
    AddControl(&txtMSVCLoc, "TextBox", "txtMSVCLoc");
    AddControl(&cmdSelButton, "Button", "cmdSelButton");
    SetEventTable(kEvents);
    return CWizardStep::PreCreateWindow(params);
}

bool CWizardStep_2::IsCompiler(const std::string& path) {
    // The path must both pass the name check and open through the system.
    return kitprep::IsCompilerPath(path) && system_->Opens(path);
}

void CWizardStep_2::EnterStep() {
    // The registry search runs only on the first entry, and only when no compiler is known yet.
    // After that the stored value is shown as it is.
    if (data_->msvcCompiler.empty() && !searched_) {
        searched_ = true;
        std::string folder;
        // Visual C++ 6 tells where it is; later versions are found by the compiler's path.
        if (system_->MachineValue("Software\\Microsoft\\VisualStudio\\6.0\\Setup\\Microsoft Visual C++", "ProductDir",
                                  folder) &&
            IsCompiler(folder + "\\Bin\\CL.EXE"))
            data_->msvcCompiler = folder + "\\Bin\\CL.EXE";
        std::string installation;
        if (data_->msvcCompiler.empty() &&
            system_->MachineValue("Software\\Microsoft\\VisualStudio\\SxS\\VS7", "17.0", installation)) {
            // For example, an installation of "C:\VS" with a first match "X" gives
            // "C:\VS\VC\Tools\MSVC\X\bin\Hostx86\x86\cl.exe".
            const std::string tools = installation + "\\VC\\Tools\\MSVC\\";
            const std::string found = system_->FirstMatch(tools + "*");
            const std::string compiler = tools + found + "\\bin\\Hostx86\\x86\\cl.exe";
            // An empty match is rejected first, so the bare tools folder is never taken as a
            // compiler.
            if (!found.empty() && IsCompiler(compiler)) data_->msvcCompiler = compiler;
        }
    }
    txtMSVCLoc.SetText(data_->msvcCompiler.c_str());
    const bool known = !data_->msvcCompiler.empty();
    rbMSVC.SetCheck(known);
    rbNoMSVC.SetCheck(!known);
    // Focus goes to the checked radio button, and only when its window exists.
    if (known ? rbMSVC.m_hWnd : rbNoMSVC.m_hWnd) ::SetFocus(known ? rbMSVC.m_hWnd : rbNoMSVC.m_hWnd);
    UpdateEnabling();
}

void CWizardStep_2::UpdateEnabling() {
    // The location box, its browse button and the label are active unless "no MSVC" is checked.
    const bool used = !rbNoMSVC.GetCheck();
    Enable(txtMSVCLoc, used);
    Enable(cmdSelButton, used);
    lblMSVC.SetColour(used ? kBlack : kGrey);
}

void CWizardStep_2::When_RBClick() { UpdateEnabling(); }

// The direction is ignored, so a path that does not check out blocks going back as well as
// forward.
bool CWizardStep_2::LeaveStep(bool) {
    if (rbNoMSVC.GetCheck()) {
        // Choosing no MSVC clears any compiler found earlier.
        data_->msvcCompiler.clear();
        return true;
    }
    const std::string path = TextOf(txtMSVCLoc);
    if (!IsCompiler(path)) {
        Ask("Please enter location of the compiler; or uncheck it if you don't want to use it!", MB_OK | MB_ICONWARNING);
        return false;
    }
    data_->msvcCompiler = path;
    return true;
}

void CWizardStep_2::When_cmdSelButtonClick() {
    std::string path = TextOf(txtMSVCLoc);
    // The chooser starts from the typed path, and the box changes only when a file was chosen.
    if (system_->ChooseFile(m_hWnd, "Select file...", "CL compiler (*.exe)|*.exe", path)) txtMSVCLoc.SetText(path.c_str());
}
