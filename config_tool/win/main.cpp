// Kitprep: the configuration wizard. It lives in the installation's Bin folder and writes
// Bin\RAravevi.INI, which the project builder reads.
#include <windows.h>

#include <memory>

#include "Kitprep_Window.h"
#include "quil/QuilApp.h"
#include "quil/QuilDispatchDriver.h"
#include "quil/QuilPrompt.h"

namespace {

class KitprepApp : public QuilApp {
public:
    BOOL InitInstance() override {
        system_ = kitprep::MakeMachineSystem();
        window_ = std::make_unique<Kitprep_Window>(*system_);
        if (!window_->Create()) {
            QuilMessageBox(nullptr, "The wizard's forms could not be created.", kWizardTitle, MB_ICONERROR);
            window_.reset();
            return FALSE;
        }
        ShowWindow(window_->m_hWnd, m_showCommand);
        SetMainWindow(window_.get());
        QuilDispatchDriver parser;
        if (!parser.CreateObject("Microsoft.XMLDOM.1.0") && window_->Data().ieLevel == 1)
            // An old setup started the wizard and named its own installer to run when the
            // machine lacks the system's XML parser.
            installer_ = kitprep::InstallerAfterProgram(GetCommandLineA());
        return TRUE;
    }

    void ExitInstance() override {
        window_.reset();
        if (!installer_.empty()) ShellExecuteA(nullptr, "open", installer_.c_str(), "/q:u", nullptr, SW_SHOWNORMAL);
    }

private:
    std::unique_ptr<kitprep::WizardSystem> system_;
    std::unique_ptr<Kitprep_Window> window_;
    std::string installer_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    KitprepApp app;
    return app.Run(instance, previous, commandLine, show);
}
