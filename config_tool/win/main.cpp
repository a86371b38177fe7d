// Kitprep: the configuration wizard. It lives in the installation's Bin folder and writes
// Bin\RAravevi.INI, which the project builder reads.
#include <windows.h>

#include <cctype>
#include <memory>

#include "Kitprep_Window.h"
#include "quil/QuilApp.h"
#include "quil/QuilDispatchDriver.h"
#include "quil/QuilPrompt.h"

namespace {

// The installer an old setup named after the program on its command line, to be run at
// exit when the machine lacks the system's XML parser.
std::string InstallerAfterProgram(const char* commandLine) {
    std::string upper = commandLine ? commandLine : "";
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const size_t at = upper.find("KITPREP.EXE");
    if (at == std::string::npos) return std::string();
    std::string rest = std::string(commandLine).substr(at + 11);
    std::string cleaned;
    for (char c : rest) {
        const char plain = static_cast<unsigned char>(c) < 32 ? ' ' : c;
        if (plain == ' ' && (cleaned.empty() || cleaned.back() == ' ')) continue;
        cleaned += plain;
    }
    while (!cleaned.empty() && cleaned.back() == ' ') cleaned.pop_back();
    if (!cleaned.empty() && cleaned.front() == '"') cleaned.erase(0, 1);
    return cleaned;
}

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
            installer_ = InstallerAfterProgram(GetCommandLineA());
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
