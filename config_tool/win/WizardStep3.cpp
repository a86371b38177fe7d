// Step 3: the GNU compilers. MinGW-w64 (on the path, chosen, or the cross compiler when the
// wizard runs under Wine), or the old layout of CYGWIN, GCC 2.95 and the Win32 files.
#include "Kitprep_Window.h"
#include "WizardSteps.h"

const QuilEventEntry CWizardStep_3::kEvents[] = {
    BEGIN_CONTROL_EVENTS("rbNoCygnus")
    ON_AX_EVENT(CWizardStep_3, When_RBClick, -600, 0)
    BEGIN_CONTROL_EVENTS("rbMinGW")
    ON_AX_EVENT(CWizardStep_3, When_RBClick, -600, 0)
    BEGIN_CONTROL_EVENTS("rbCygnus")
    ON_AX_EVENT(CWizardStep_3, When_RBClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdSelMinGW")
    ON_AX_EVENT(CWizardStep_3, When_cmdSelButtonClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdSelButton")
    ON_AX_EVENT(CWizardStep_3, When_cmdSelButtonClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdSelGCC")
    ON_AX_EVENT(CWizardStep_3, When_cmdSelButtonClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdSelWin32")
    ON_AX_EVENT(CWizardStep_3, When_cmdSelButtonClick, -600, 0)
    END_CONTROL_EVENTS()
};

namespace {
constexpr COLORREF kGrey = 8421504, kBlack = 0;

// The cross compiler's names for the architecture of this program.
std::string CrossPrefix() { return sizeof(void*) == 8 ? "x86_64-w64-mingw32-" : "i686-w64-mingw32-"; }
}  // namespace

BOOL CWizardStep_3::PreCreateWindow(CREATESTRUCTA& params) {
    AddControl(&lblIntro, "Label", "lblIntro");
    AddControl(&rbNoCygnus, "RadioButton", "rbNoCygnus");
    AddControl(&rbMinGW, "RadioButton", "rbMinGW");
    AddControl(&rbCygnus, "RadioButton", "rbCygnus");
    AddControl(&lblMinGWLoc, "Label", "lblMinGWLoc");
    AddControl(&txtMinGWLoc, "TextBox", "txtMinGWLoc");
    AddControl(&cmdSelMinGW, "Button", "cmdSelMinGW");
    AddControl(&lblCygnusLoc, "Label", "lblCygnusLoc");
    AddControl(&txtCygnusLoc, "TextBox", "txtCygnusLoc");
    AddControl(&cmdSelButton, "Button", "cmdSelButton");
    AddControl(&lblGCCLoc, "Label", "lblGCCLoc");
    AddControl(&txtGCCLoc, "TextBox", "txtGCCLoc");
    AddControl(&cmdSelGCC, "Button", "cmdSelGCC");
    AddControl(&lblWin32Loc, "Label", "lblWin32Loc");
    AddControl(&txtWin32Loc, "TextBox", "txtWin32Loc");
    AddControl(&cmdSelWin32, "Button", "cmdSelWin32");
    SetEventTable(kEvents);
    return CWizardStep::PreCreateWindow(params);
}

// Native g++.exe and windres.exe are tried first, and only then the prefixed cross tools under
// Wine. unix tells which of the two matched and is left untouched when neither does.
bool CWizardStep_3::CheckMinGW(const std::string& folder, bool& unix) {
    if (folder.empty()) return false;
    if (system_->Opens(folder + "\\g++.exe") && system_->Opens(folder + "\\windres.exe")) {
        unix = false;
        return true;
    }
    if (system_->UnderWine() && system_->Opens(folder + "\\" + CrossPrefix() + "g++-posix") &&
        system_->Opens(folder + "\\" + CrossPrefix() + "windres")) {
        unix = true;
        return true;
    }
    return false;
}

std::string CWizardStep_3::FindMinGW(bool& unix) {
    std::string path = system_->Environment("Path");
    size_t start = 0;
    // Using <= gives the text after the last ';' its own turn, and min turns npos into the end.
    // For example, "C:\a;C:\b" yields "C:\a" and then "C:\b".
    while (start <= path.size()) {
        const size_t end = std::min(path.find(';', start), path.size());
        const std::string folder = kitprep::TrimFolder(path.substr(start, end - start));
        // A folder on the path is taken only when it holds the native tools. Cross tools found
        // there are passed over.
        if (!folder.empty() && CheckMinGW(folder, unix) && !unix) return folder;
        start = end + 1;
    }
    if (system_->UnderWine() && CheckMinGW("Z:\\usr\\bin", unix)) return "Z:\\usr\\bin";
    return std::string();
}

void CWizardStep_3::EnterStep() {
    if (!searched_) {
        searched_ = true;
        // The search runs once, and only when neither a MinGW folder nor a GCC root is already
        // stored. A hit only fills the box and checks MinGW, and LeaveStep checks it again.
        if (data_->mingwBin.empty() && data_->gccRoot.empty()) {
            bool unix = false;
            const std::string found = FindMinGW(unix);
            if (!found.empty()) {
                txtMinGWLoc.SetText(found.c_str());
                rbMinGW.SetCheck(TRUE);
            }
        }
    }
    // Focus goes to the checked radio button, with MinGW first, then CYGWIN, and "none" when
    // neither is checked.
    QuilRadioButton& chosen = rbMinGW.GetCheck() ? rbMinGW : rbCygnus.GetCheck() ? rbCygnus : rbNoCygnus;
    if (chosen.m_hWnd) ::SetFocus(chosen.m_hWnd);
    UpdateEnabling();
}

void CWizardStep_3::UpdateEnabling() {
    const bool mingw = rbMinGW.GetCheck() != FALSE;
    const bool cygnus = rbCygnus.GetCheck() != FALSE;
    // The CYGWIN, GCC and Win32 fields are enabled and coloured together, only when the CYGWIN
    // layout is chosen.
    for (WizardLabel* label : {&lblCygnusLoc, &lblGCCLoc, &lblWin32Loc}) label->SetColour(cygnus ? kBlack : kGrey);
    for (QuilControl* control : {static_cast<QuilControl*>(&txtCygnusLoc), static_cast<QuilControl*>(&txtGCCLoc),
                                 static_cast<QuilControl*>(&txtWin32Loc), static_cast<QuilControl*>(&cmdSelButton),
                                 static_cast<QuilControl*>(&cmdSelGCC), static_cast<QuilControl*>(&cmdSelWin32)})
        Enable(*control, cygnus);
    lblMinGWLoc.SetColour(mingw ? kBlack : kGrey);
    Enable(txtMinGWLoc, mingw);
    Enable(cmdSelMinGW, mingw);
}

void CWizardStep_3::When_RBClick() { UpdateEnabling(); }

void CWizardStep_3::When_cmdSelButtonClick() {
    // All four browse buttons share this handler. The pressed button's tag names the text box it
    // fills, and an unknown sender or tag does nothing.
    QuilControl* pressed = m_pSender;
    if (!pressed) return;
    QuilControl* target = FindControl(pressed->GetTag());
    if (!target) return;
    std::string folder = TextOf(*target);
    if (system_->ChooseFolder(m_hWnd, "Select a folder", folder)) target->SetText(folder.c_str());
}

bool CWizardStep_3::CheckFile(const std::string& file, const std::string& root, const std::string& what) {
    if (system_->Opens(file)) return true;
    // A file that does not open is still accepted when the user answers Yes.
    return Ask(file + "\r\nI can't open this file\r\nIt seems that " + root + what +
                   "\r\nDo you want to set this directory anyway?",
               MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool CWizardStep_3::LeaveStep(bool) {
    // Every GNU answer is cleared first, so a layout that is no longer chosen leaves nothing
    // behind in the data, whatever the outcome below.
    data_->cygwinRoot.clear();
    data_->gccRoot.clear();
    data_->win32Root.clear();
    data_->mingwBin.clear();
    data_->mingwIsUnix = false;
    data_->mingwToolPrefix.clear();
    if (rbMinGW.GetCheck()) {
        const std::string folder = kitprep::TrimFolder(TextOf(txtMinGWLoc));
        bool unix = false;
        if (!CheckMinGW(folder, unix)) {
            Ask("The folder \"" + folder + "\" holds no g++ and windres of MinGW-w64.\r\nPlease choose the folder of "
                "MinGW-w64's programs, or choose not to use a GNU compiler.",
                MB_OK | MB_ICONWARNING);
            return false;
        }
        data_->mingwBin = folder;
        data_->mingwIsUnix = unix;
        // Only the cross tools under Wine need the prefix, and the native tools get none.
        data_->mingwToolPrefix = unix ? CrossPrefix() : std::string();
        return true;
    }
    // With "none" chosen, leaving succeeds and the answers stay cleared.
    if (!rbCygnus.GetCheck()) return true;
    const std::string cygwin = kitprep::TrimFolder(TextOf(txtCygnusLoc));
    const std::string gcc = kitprep::TrimFolder(TextOf(txtGCCLoc));
    const std::string win32 = kitprep::TrimFolder(TextOf(txtWin32Loc));
    // The checks stop at the first file the user declines to accept. For example, a CYGWIN root of
    // "C:\cyg" is tested through "C:\cyg\cygwin-b20\H-i586-cygwin32\bin\make.exe".
    if (!CheckFile(cygwin + "\\cygwin-b20\\H-i586-cygwin32\\bin\\make.exe", cygwin, " is not CYGWIN root directory") ||
        !CheckFile(gcc + "\\H-i586-cygwin32\\bin\\c++.exe", gcc, " is not GCC 2.95 root directory") ||
        !CheckFile(win32 + "\\include\\oleidl.h", win32, " is not Win32 librariy / headers root directory") ||
        !CheckFile(win32 + "\\lib\\liboleaut32.a", win32, " is not Win32 librariy / headers root directory"))
        return false;
    data_->cygwinRoot = cygwin;
    data_->gccRoot = gcc;
    data_->win32Root = win32;
    return true;
}
