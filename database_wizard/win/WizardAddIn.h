// The add-in object "Tablemaker.Wizard": connected by the environment (event 250), it puts
// its command on the Tools menu, answers the menu's state (130), runs the wizard when the
// command is chosen (131) and takes its command away again at disconnect (251).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "EnvironmentLink.h"
#include "quil/QuilAutomationObject.h"
#include "tablemaker.h"

namespace quil::tablemaker::win {

inline constexpr wchar_t kMenuCaption[] = L"Database C++ form wizard";
inline constexpr wchar_t kLongName[] = L"Quillon Database Wizard";
inline constexpr long kAddInId = -32767;
inline constexpr short kToolsMenu = 3;

class WizardWindow;

class WizardAddIn final : public QuilAutomationObject<ITablemakerWizard, &IID_ITablemakerWizard> {
public:
    WizardAddIn() = default;

    HRESULT STDMETHODCALLTYPE OnEvent(LONG EventID, VARIANT p1, VARIANT p2, VARIANT p3, VARIANT* result) override;
    HRESULT STDMETHODCALLTYPE GetLongName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetId(LONG* id) override;

    // Runs one wizard over the environment's main window, until Finish or Cancel.
    void RunWizard();

    // Where the template database is; beside the program unless a test says otherwise.
    static std::wstring& TemplateFile();
    // Called with the wizard's window once it is shown (tests drive it from there).
    static std::function<void(WizardWindow&)>& WizardShown();

private:
    ~WizardAddIn() override;
    void Connect(const VARIANT& documents, const VARIANT& project);
    void Disconnect();
    // False when the environment's menu handler could not be reached or refused.
    bool CallMenuHandler(const wchar_t* operation);

    EnvironmentLink link_;
    WizardWindow* running_ = nullptr;
};

}  // namespace quil::tablemaker::win
