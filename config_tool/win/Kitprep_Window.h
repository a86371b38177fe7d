// The configuration wizard's main window ("Kitprep_Window"): the six step pages placed
// where its shape "shapeOfTheStep" stands, the navigation buttons, and Finish, which
// writes the build configuration "RAravevi.INI".
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "WizardSettings.h"
#include "WizardSteps.h"
#include "WizardSystem.h"
#include "quil/QuilControls.h"
#include "quil/QuilShapes.h"
#include "quil/QuilWindow.h"

class Kitprep_Window : public QuilWindow {
public:
    explicit Kitprep_Window(kitprep::WizardSystem& system);
    ~Kitprep_Window() override;

    QuilImage imgForStep;
    QuilLabel lblTitle;
    QuilButton cmdHelp, cmdCancel, cmdPrev, cmdNext, cmdFinish;

    // Creates the window from its form and the step pages from theirs; false when a form
    // cannot be made.
    bool Create();

    BOOL PreCreateWindow(CREATESTRUCTA& params) override;
    // Not while the library builds: its pages and runner are in use.
    BOOL OnClose() override { return building_ ? FALSE : TRUE; }

    void When_cmdNextClick();
    void When_cmdPrevClick();
    void When_cmdFinishClick();
    void When_cmdCancelClick();
    void When_cmdHelpClick();

    // The navigation rule: refused outside 0..5, or when the current page will not be left.
    bool GoToStep(int step);
    int CurrentStep() const { return current_; }
    CWizardStep* Step(int index) const { return steps_[static_cast<size_t>(index)].get(); }
    // Whether Finish wrote the configuration (the window then closes).
    bool Finished() const { return finished_; }

    // Path, Include and Lib for the answers so far, over this process's environment.
    kitprep::ComputedSettings Settings() const;
    const std::string& Root() const { return root_; }
    std::string ConfigurationFile() const { return root_ + "\\Bin\\RAravevi.INI"; }

    // While the library builds, no navigation at all.
    void SetBuilding(bool building);
    // The question and message boxes of the wizard.
    int Ask(const std::string& text, UINT flags);

    kitprep::WizardData& Data() { return data_; }
    kitprep::WizardSystem& System() { return system_; }

    static const QuilEventEntry kEvents[];
    static const QuilShape kShapes[];

private:
    void UpdateNavigation();
    bool WriteConfiguration();

    kitprep::WizardSystem& system_;
    kitprep::WizardData data_;
    std::string root_;
    std::array<std::unique_ptr<CWizardStep>, 6> steps_;
    int current_ = -1;
    bool finished_ = false;
    bool building_ = false;
};

// The wizard's title, on every question it asks.
inline constexpr char kWizardTitle[] = "Quillon Installation Wizard";
