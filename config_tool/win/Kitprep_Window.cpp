/*
 * Builds and drives the configuration wizard's main window. Create makes the window from its form
 * and then the six step pages, sizing each page to the "shapeOfTheStep" rectangle. GoToStep moves
 * between pages: the current page's LeaveStep can refuse the move, and each page entered gets
 * EnterStep. The navigation buttons follow the current step, and all of them are switched off
 * while SetBuilding(true) holds. Finish lets the current page validate, writes every INI entry
 * from the gathered answers and, only if all were written, marks the wizard finished and closes.
 */
#include "Kitprep_Window.h"

#include "quil/QuilPrompt.h"

// Each of the five navigation buttons has its click bound to the matching When_...Click handler.
const QuilEventEntry Kitprep_Window::kEvents[] = {
    BEGIN_CONTROL_EVENTS("cmdHelp")
    ON_AX_EVENT(Kitprep_Window, When_cmdHelpClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdCancel")
    ON_AX_EVENT(Kitprep_Window, When_cmdCancelClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdPrev")
    ON_AX_EVENT(Kitprep_Window, When_cmdPrevClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdNext")
    ON_AX_EVENT(Kitprep_Window, When_cmdNextClick, -600, 0)
    BEGIN_CONTROL_EVENTS("cmdFinish")
    ON_AX_EVENT(Kitprep_Window, When_cmdFinishClick, -600, 0)
    END_CONTROL_EVENTS()
};

// The form's shapes, back to front; the third marks where the step pages stand.
const QuilShape Kitprep_Window::kShapes[] = {
    {"Line", kQuilShapeLine, 0, 324, 520, 325, 8421504, 0, 1, kQuilLineHorizontal, nullptr},
    {"Line1", kQuilShapeLine, 156, 44, 508, 45, 8421504, 0, 1, kQuilLineHorizontal, nullptr},
    {"shapeOfTheStep", kQuilShapeRect, 156, 52, 508, 316, 15790320, 0, 1, 0, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
};

namespace {
constexpr int kStepCount = 6;
constexpr const char* kStepForms[kStepCount] = {"CWizardStep_1", "CWizardStep_2", "CWizardStep_3",
                                                "CWizardStep_4", "CWizardStep_5", "CWizardStep_6"};
}  // namespace

// The installation root is read once here, and Help, Settings and ConfigurationFile all build on
// it.
Kitprep_Window::Kitprep_Window(kitprep::WizardSystem& system) : system_(system), root_(system.InstallationRoot()) {}

Kitprep_Window::~Kitprep_Window() {
    // The pages are children of this window: they go first.
    for (auto& step : steps_) step.reset();
}

BOOL Kitprep_Window::PreCreateWindow(CREATESTRUCTA& params) {
    // Each control is registered before the base creates the window, so the form can bind its
    // named controls to these members.
    AddControl(&imgForStep, "Image", "imgForStep");
    AddControl(&lblTitle, "Label", "lblTitle");
    AddControl(&cmdHelp, "Button", "cmdHelp");
    AddControl(&cmdCancel, "Button", "cmdCancel");
    AddControl(&cmdPrev, "Button", "cmdPrev");
    AddControl(&cmdNext, "Button", "cmdNext");
    AddControl(&cmdFinish, "Button", "cmdFinish");
    SetEventTable(kEvents);
    SetShapeTable(kShapes);
    return QuilWindow::PreCreateWindow(params);
}

bool Kitprep_Window::Create() {
    // The main form is made first, because every page is created with this window's m_hWnd as its
    // parent.
    if (!CreateFromDescription(nullptr, "Kitprep_Window")) return false;
    steps_ = {std::make_unique<CWizardStep_1>(), std::make_unique<CWizardStep_2>(), std::make_unique<CWizardStep_3>(),
              std::make_unique<CWizardStep_4>(), std::make_unique<CWizardStep_5>(), std::make_unique<CWizardStep_6>()};
    // The pages stand in the "shapeOfTheStep" rectangle. For example, (156,52)-(508,316) gives a
    // page at 156,52 that is 352 wide and 264 high.
    const QuilShape& place = kShapes[2];
    for (int i = 0; i < kStepCount; ++i) {
        CWizardStep& step = *steps_[static_cast<size_t>(i)];
        // Attach comes before the page's own creation and InitStep, since both may use the wizard,
        // the shared data and the system.
        step.Attach(this, &data_, &system_);
        // A page that cannot be created ends Create with false, and the pages already made stay
        // owned by steps_.
        if (!step.CreateFromDescription(m_hWnd, kStepForms[i])) return false;
        MoveWindow(step.m_hWnd, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
        step.InitStep();
    }
    // current_ is still -1 here, so no page is asked to leave and page 0 is entered directly.
    GoToStep(0);
    return true;
}

bool Kitprep_Window::GoToStep(int step) {
    // Moving to the step already shown succeeds without calling LeaveStep or EnterStep again.
    if (step == current_) return true;
    if (step < 0 || step >= kStepCount) return false;
    // The argument tells the page whether the move is forward. For example, going from 2 to 3
    // passes true, and from 3 to 2 passes false. A refusal leaves current_ and the visible page
    // unchanged.
    if (current_ >= 0 && !steps_[static_cast<size_t>(current_)]->LeaveStep(current_ < step)) return false;
    current_ = step;
    CWizardStep& page = *steps_[static_cast<size_t>(step)];
    page.EnterStep();
    // Only the entered page stays visible, and the other five are hidden.
    for (int i = 0; i < kStepCount; ++i)
        ShowWindow(steps_[static_cast<size_t>(i)]->m_hWnd, i == step ? SW_SHOW : SW_HIDE);
    lblTitle.SetCaption(page.GetStepCaption().c_str());
    UpdateNavigation();
    ::SetFocus(page.m_hWnd);
    return true;
}

void Kitprep_Window::UpdateNavigation() {
    // At step 0 only Next is enabled. At step 5 Prev and Finish are enabled and Next is not.
    EnableWindow(cmdFinish.m_hWnd, current_ == kStepCount - 1);
    EnableWindow(cmdPrev.m_hWnd, current_ > 0);
    EnableWindow(cmdNext.m_hWnd, current_ < kStepCount - 1);
}

void Kitprep_Window::SetBuilding(bool building) {
    building_ = building;
    if (building) {
        // During a build every button is disabled, Cancel and Help included.
        for (QuilButton* button : {&cmdHelp, &cmdCancel, &cmdPrev, &cmdNext, &cmdFinish}) EnableWindow(button->m_hWnd, FALSE);
        return;
    }
    // Help and Cancel come back unconditionally, while Prev, Next and Finish follow the current
    // step again.
    EnableWindow(cmdHelp.m_hWnd, TRUE);
    EnableWindow(cmdCancel.m_hWnd, TRUE);
    UpdateNavigation();
}

int Kitprep_Window::Ask(const std::string& text, UINT flags) { return QuilMessageBox(m_hWnd, text.c_str(), kWizardTitle, flags); }

// Past either end, GoToStep refuses the step number, so these clicks then do nothing.
void Kitprep_Window::When_cmdNextClick() { GoToStep(current_ + 1); }
void Kitprep_Window::When_cmdPrevClick() { GoToStep(current_ - 1); }

void Kitprep_Window::When_cmdCancelClick() {
    // Close goes through OnClose, which refuses while a build runs.
    if (Ask("Are you sure you want to exit this utility?", MB_YESNO | MB_ICONQUESTION) == IDYES) Close();
}

void Kitprep_Window::When_cmdHelpClick() { system_.Open("hh.exe", root_ + "\\Help\\QuillonHelp.chm"); }

kitprep::ComputedSettings Kitprep_Window::Settings() const {
    // The process environment's Path, Include and Lib are read afresh on each call and combined
    // with the answers gathered so far.
    const kitprep::EnvironmentPaths environment{system_.Environment("Path"), system_.Environment("Include"),
                                                system_.Environment("Lib")};
    return kitprep::ComputeSettings(root_, data_, environment);
}

void Kitprep_Window::When_cmdFinishClick() {
    // The last page must accept leaving (as a forward move) before anything is written. If it
    // refuses, the wizard simply stays on that page.
    if (current_ >= 0 && !steps_[static_cast<size_t>(current_)]->LeaveStep(true)) return;
    if (!WriteConfiguration()) return;
    // finished_ is set before Close, so Finished() already reports true once the window has gone.
    finished_ = true;
    Close();
}

bool Kitprep_Window::WriteConfiguration() {
    const std::string file = ConfigurationFile();
    // The entries are written one at a time into the INI file under root_.
    for (const kitprep::IniEntry& entry : kitprep::IniEntries(root_, data_, Settings())) {
        if (!WritePrivateProfileStringA(entry.section.c_str(), entry.key.c_str(), entry.value.c_str(), file.c_str())) {
            // Nothing is lost: the wizard stays open with every answer, for another try.
            Ask("The configuration could not be written to " + file + " (system error " +
                    std::to_string(GetLastError()) + "). Check that the folder exists and may be written, then press "
                    "Finish again.",
                MB_OK | MB_ICONERROR);
            // Writing stops at the first entry that fails, so entries after it are not attempted.
            return false;
        }
    }
    // Called with every name null, WritePrivateProfileStringA writes any cached changes for that
    // file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str());  // flushed to disk now
    return true;
}
