// The six step pages of the configuration wizard, each a child window made from its form
// ("CWizardStep_1" ... "CWizardStep_6"), and the four operations every page offers.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "BuildRunner.h"
#include "WizardSettings.h"
#include "WizardSystem.h"
#include "quil/QuilControls.h"
#include "quil/QuilEvents.h"
#include "quil/QuilWindow.h"

class Kitprep_Window;
namespace kitprep {
class LibraryBuildRunner;
}

// A label whose colour the wizard changes (red and green messages, grey when disabled).
class WizardLabel : public QuilLabel {
public:
    void SetColour(COLORREF colour);
    COLORREF Colour() const { return foreColor_; }
};

class CWizardStep : public QuilWindow {
public:
    // The title shown above the page.
    virtual std::string GetStepCaption();
    // Once, after the page is created and placed.
    virtual void InitStep() {}
    // Each time the page becomes the current one.
    virtual void EnterStep() {}
    // Whether the user may leave the page, moving forward or back.
    virtual bool LeaveStep(bool forward);

    void Attach(Kitprep_Window* wizard, kitprep::WizardData* data, kitprep::WizardSystem* system);
    BOOL PreCreateWindow(CREATESTRUCTA& params) override;

protected:
    // The question and message boxes of the wizard, under its title.
    int Ask(const std::string& text, UINT flags);
    static void Enable(QuilControl& control, bool enabled);
    static std::string TextOf(QuilControl& control);

    Kitprep_Window* wizard_ = nullptr;
    kitprep::WizardData* data_ = nullptr;
    kitprep::WizardSystem* system_ = nullptr;
};

// 1: Internet Explorer.
class CWizardStep_1 : public CWizardStep {
public:
    WizardLabel lblIntro, lblVersion;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    std::string GetStepCaption() override { return "Welcome"; }
    void InitStep() override;
    void EnterStep() override;
    bool LeaveStep(bool forward) override;
};

// 2: Microsoft Visual C++.
class CWizardStep_2 : public CWizardStep {
public:
    WizardLabel lblIntro, lblMSVC;
    QuilRadioButton rbNoMSVC, rbMSVC;
    QuilTextBox txtMSVCLoc;
    QuilButton cmdSelButton;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    std::string GetStepCaption() override { return "Data about Microsoft Visual C++"; }
    void EnterStep() override;
    bool LeaveStep(bool forward) override;
    void When_RBClick();
    void When_cmdSelButtonClick();
    // The compiler check: a compiler's path that opens for reading.
    bool IsCompiler(const std::string& path);
    static const QuilEventEntry kEvents[];

private:
    void UpdateEnabling();
    bool searched_ = false;
};

// 3: the GNU compilers: MinGW-w64, or CYGWIN with GCC 2.95.
class CWizardStep_3 : public CWizardStep {
public:
    WizardLabel lblIntro, lblMinGWLoc, lblCygnusLoc, lblGCCLoc, lblWin32Loc;
    QuilRadioButton rbNoCygnus, rbMinGW, rbCygnus;
    QuilTextBox txtMinGWLoc, txtCygnusLoc, txtGCCLoc, txtWin32Loc;
    QuilButton cmdSelMinGW, cmdSelButton, cmdSelGCC, cmdSelWin32;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    std::string GetStepCaption() override { return "Data about CYGWIN"; }
    void EnterStep() override;
    bool LeaveStep(bool forward) override;
    void When_RBClick();
    void When_cmdSelButtonClick();
    static const QuilEventEntry kEvents[];

private:
    void UpdateEnabling();
    bool CheckFile(const std::string& file, const std::string& root, const std::string& what);
    // Finds MinGW-w64 on the path, or the cross compiler under Wine.
    std::string FindMinGW(bool& unix);
    bool CheckMinGW(const std::string& folder, bool& unix);
    bool searched_ = false;
};

// 4: the help file and the primary compiler.
class CWizardStep_4 : public CWizardStep {
public:
    WizardLabel lblIntro, lblHelp, lblCompilerPreference;
    QuilTextBox txtWin32Hlp;
    QuilButton cmdSelButton;
    QuilRadioButton rbPrimaryMSVC, rbPrimaryGNU;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    std::string GetStepCaption() override { return "Small things"; }
    void InitStep() override;
    void EnterStep() override;
    bool LeaveStep(bool forward) override;
    void When_cmdSelButtonClick();
    static const QuilEventEntry kEvents[];
};

// 5: the runtime class library built from its sources.
class CWizardStep_5 : public CWizardStep {
public:
    WizardLabel lblIntro, lblNoCompile;
    QuilButton cmdBuild, cmdBuildGCC;
    QuilTextBox txtOutput;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    std::string GetStepCaption() override { return "Compile Quillon Library"; }
    void EnterStep() override;
    void When_cmdBuildClick();
    void When_cmdBuildGCCClick();
    // Appends a piece of compiler output, one line of the box per line of the piece.
    void AppendOutput(const std::string& piece);
    LRESULT DefQuilWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) override;
    // How the compiler runs are made: gnu, the sources' folder; the real tools when unset.
    using ToolsFactory =
        std::function<std::unique_ptr<quil::builder::ProcessSeam>(bool gnu, const std::string& sourceFolder)>;
    void SetToolsFactory(ToolsFactory factory) { toolsFactory_ = std::move(factory); }
    // What the last build printed, and its result (0: every run succeeded).
    const std::string& LastOutput() const { return lastOutput_; }
    int LastResult() const { return lastResult_; }
    static const QuilEventEntry kEvents[];

private:
    void Build(bool gnu);
    void FlushOutput();
    void FinishBuild(const kitprep::LibraryBuildRunner& runner);
    ToolsFactory toolsFactory_;
    std::string lastOutput_;
    int lastResult_ = 0;
};

// 6: the summary.
class CWizardStep_6 : public CWizardStep {
public:
    WizardLabel lblIntro;
    QuilTextBox txtConfig;
    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    std::string GetStepCaption() override { return "Finish"; }
    void EnterStep() override;
};
