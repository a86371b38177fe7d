// The welcome sample: an application object that serves a COM class of its own
// ("QuilWelcome.Greeter") and shows a form with native controls, shapes, a picture and an
// ActiveX control (the sample gauge).
#include <windows.h>

#include <memory>

#include "CWelcome.h"
#include "Greeter.h"
#include "QuilGauge.h"
#include "quil/QuilApp.h"
#include "quil/QuilPrompt.h"

namespace {

class WelcomeApp : public QuilApp {
public:
    const QuilClassEntry* GetClassTable() override { return kWelcomeClasses; }

    BOOL InitInstance() override {
        QuilGauge::RegisterClassObject(&gaugeCookie_);
        form_ = std::make_unique<CWelcome>();
        if (!form_->CreateFromDescription(nullptr, "frmWelcome")) {
            QuilMessageBox(nullptr, "The form frmWelcome could not be created.", "Welcome", MB_ICONERROR);
            form_.reset();
            return FALSE;
        }
        ShowWindow(form_->m_hWnd, m_showCommand);
        m_pMainWnd = form_.get();
        return TRUE;
    }

    void ExitInstance() override {
        form_.reset();
        if (gaugeCookie_) CoRevokeClassObject(gaugeCookie_);
    }

private:
    std::unique_ptr<CWelcome> form_;
    DWORD gaugeCookie_ = 0;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    WelcomeApp app;
    return app.Run(instance, previous, commandLine, show);
}
