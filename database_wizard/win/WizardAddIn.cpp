/*
 * Implements the add-in's automation object, which the environment drives through numbered OnEvent
 * calls. On 250 it stores an EnvironmentLink and adds its Tools menu command; on 251 it removes
 * the command and cancels a running wizard; on 130 it answers whether a caption is its own; on 131
 * it runs the wizard. Any exception thrown along these paths becomes a Null result. RunWizard
 * keeps one WizardWindow on its own stack, with the main window disabled, and points running_ at
 * it for that time, so a second request only brings it forward. TemplateFile and WizardShown are
 * process-wide statics that tests can set.
 */
#include "WizardAddIn.h"

#include <new>
#include <stdexcept>

#include "Automation.h"
#include "Controls.h"
#include "WizardWindow.h"

namespace quil::tablemaker::win {

namespace {

QuilVariant Boolean(bool value) {
    QuilVariant result;
    result.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1, as automation expects for VT_BOOL.
    result.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

}  // namespace

std::wstring& WizardAddIn::TemplateFile() {
    // Set on the first call; a test can assign to the returned reference before the wizard runs.
    static std::wstring file = DefaultTemplateFile();
    return file;
}

std::function<void(WizardWindow&)>& WizardAddIn::WizardShown() {
    static std::function<void(WizardWindow&)> shown;
    return shown;
}

WizardAddIn::~WizardAddIn() = default;

HRESULT STDMETHODCALLTYPE WizardAddIn::OnEvent(LONG EventID, VARIANT p1, VARIANT p2, VARIANT, VARIANT* result) {
    if (!result) return E_POINTER;
    // The result is made a valid empty VARIANT first, so both VariantCopy and the catch write over
    // a known value.
    VariantInit(result);
    try {
        QuilVariant answer;
        switch (EventID) {
        case 250: Connect(p1, p2); break;
        case 251: Disconnect(); break;
        // Only a caption equal to kMenuCaption answers true; the events not handled leave answer
        // empty, so the result is VT_EMPTY.
        case 130: answer = Boolean(VariantText(p1) == kMenuCaption); break;
        case 131:
            if (VariantText(p1) == kMenuCaption) RunWizard();
            break;
        default: break;
        }
        // The HRESULT of the copy is what the environment receives.
        return VariantCopy(result, answer.Get());
    } catch (...) {
        // The environment reads Null as "the add-in failed".
        result->vt = VT_NULL;
        return S_OK;
    }
}

HRESULT STDMETHODCALLTYPE WizardAddIn::GetLongName(BSTR* name) {
    if (!name) return E_POINTER;
    *name = SysAllocString(kLongName);
    // SysAllocString returns null only when it could not allocate, which is reported as
    // E_OUTOFMEMORY.
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE WizardAddIn::GetId(LONG* id) {
    if (!id) return E_POINTER;
    *id = kAddInId;
    return S_OK;
}

void WizardAddIn::Connect(const VARIANT& documents, const VARIANT& project) {
    link_ = EnvironmentLink(VariantObject(documents), VariantObject(project));
    // The throw makes OnEvent answer Null, which tells the environment the connect failed; link_
    // stays set all the same.
    if (!CallMenuHandler(L"AddMenu")) throw std::runtime_error("the menu handler refused the command");
}

void WizardAddIn::Disconnect() {
    // The menu is removed while link_ still holds the document manager; the link is reset even if
    // the removal failed.
    const bool removed = CallMenuHandler(L"DeleteMenu");
    // running_ is set only while RunWizard's loop runs, so this cancels only a wizard that is
    // actually open.
    if (running_ && running_->Handle()) running_->Cancel();
    link_ = EnvironmentLink();
    if (!removed) throw std::runtime_error("the menu handler refused to remove the command");
}

bool WizardAddIn::CallMenuHandler(const wchar_t* operation) {
    const QuilComPtr<IDispatch> handler = link_.MenuHandler();
    // With no handler, the result is true only when there is no document manager at all, as with a
    // default link; a manager that gives no handler makes it false.
    if (!handler) return !link_.Documents();
    const QuilVariant caption = QuilVariant::Text(kMenuCaption);
    QuilVariant type;
    // The menu number must be passed as a 2-byte integer (VT_I2).
    type.vt = VT_I2;
    type.iVal = kToolsMenu;
    const QuilVariant id = QuilVariant::Long(kAddInId);
    return CallMember(handler.Get(), operation, {*caption.Get(), *type.Get(), *id.Get()});
}

void WizardAddIn::RunWizard() {
    if (running_) {
        SetForegroundWindow(running_->Handle());
        return;
    }
    // The object may be released by the environment while the wizard runs (event 251).
    QuilComPtr<ITablemakerWizard> keep = QuilComPtr<ITablemakerWizard>::Share(this);
    WizardWindow wizard;
    // A failed Create returns before the main window is disabled, so there is nothing to restore.
    if (!wizard.Create(link_, TemplateFile())) return;
    running_ = &wizard;
    const HWND main = link_.MainWindow();
    if (main) EnableWindow(main, FALSE);
    SetForegroundWindow(wizard.Handle());
    if (WizardShown()) WizardShown()(wizard);
    // The loop ends once the wizard reports Unloaded, after Finish or Cancel.
    RunModalLoop(wizard.Handle(), [&wizard] { return wizard.Unloaded(); });
    // running_ is cleared before the wizard leaves scope, so it never points at a destroyed
    // window.
    running_ = nullptr;
    if (main) {
        EnableWindow(main, TRUE);
        SetForegroundWindow(main);
        SetFocus(main);
    }
}

}  // namespace quil::tablemaker::win
