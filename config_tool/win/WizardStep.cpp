/*
 * Shared behaviour of every step page: a default caption and a LeaveStep that always lets the user
 * go, wiring to the wizard, the shared data and the system through Attach, and a child-window
 * style. It also provides small helpers that pages use for questions, enabling controls and
 * reading their text. Attach must run before InitStep or EnterStep, since those use the pointers
 * it sets.
 */
#include "WizardSteps.h"

#include "Kitprep_Window.h"

void WizardLabel::SetColour(COLORREF colour) {
    foreColor_ = colour;
    // The new colour is kept and the label is redrawn through its parent, so the change shows at
    // once.
    RedrawOnParent();
}

// The wizard shows this text as the title of any page that does not override it.
std::string CWizardStep::GetStepCaption() { return "Override ::GetStepCaption() for this step!"; }

bool CWizardStep::LeaveStep(bool) { return true; }

void CWizardStep::Attach(Kitprep_Window* wizard, kitprep::WizardData* data, kitprep::WizardSystem* system) {
    wizard_ = wizard;
    data_ = data;
    system_ = system;
}

BOOL CWizardStep::PreCreateWindow(CREATESTRUCTA& params) {
    // A page is a plain child of the wizard: no caption, no frame of its own.
    params.style = WS_CHILD | WS_CLIPSIBLINGS;
    params.dwExStyle = WS_EX_CONTROLPARENT;
    return QuilWindow::PreCreateWindow(params);
}

// Questions go through the wizard, so they carry its title and its window as owner.
int CWizardStep::Ask(const std::string& text, UINT flags) { return wizard_->Ask(text, flags); }

void CWizardStep::Enable(QuilControl& control, bool enabled) {
    // Controls whose window has not been created yet are skipped.
    if (control.m_hWnd) EnableWindow(control.m_hWnd, enabled ? TRUE : FALSE);
}

std::string CWizardStep::TextOf(QuilControl& control) {
    QuilString text;
    control.GetText(text);
    // The text is copied into a std::string, so the result does not depend on the control
    // afterwards.
    return text.c_str();
}
