// QuilApp: start-up, the COM manager, the message loop and shutdown.
#include "quil/QuilApp.h"

#include <ole2.h>

#include "quil/QuilPrompt.h"
#include "quil/QuilWindow.h"

namespace {

// The most recently constructed QuilApp; its destructor clears this only when it still points at
// that same object.
QuilApp* g_app = nullptr;
// VT_ERROR holding DISP_E_PARAMNOTFOUND is the Automation value for an omitted optional argument.
VARIANT g_missing;

constexpr char kComManagerFailed[] = "Can not start COM manager of the app\r\nApplication will terminate!";

// FindWindowA with no class and kQuilWindowClass as the window name matches a top-level window
// whose title equals that text; when one exists, Run and DllEntry skip class registration and
// InitApplication.
bool WindowTitledLikeTheClassExists() { return FindWindowA(nullptr, kQuilWindowClass) != nullptr; }

}  // namespace

QuilApp* QuilGetApp() { return g_app; }

const VARIANT& QuilApp::MissingArgument() { return g_missing; }

// oleInitialised_ is true only when initialisation was asked for and succeeded, so the destructor
// never calls OleUninitialize without a matching OleInitialize.
QuilApp::QuilApp(OleSetup ole) : oleInitialised_(ole == OleSetup::Initialise && SUCCEEDED(OleInitialize(nullptr))) {
    VariantInit(&g_missing);
    V_VT(&g_missing) = VT_ERROR;
    V_ERROR(&g_missing) = DISP_E_PARAMNOTFOUND;
    g_app = this;
}

QuilApp::~QuilApp() {
    // The manager goes first so its destructor revokes the class objects while OLE is still
    // initialised.
    comManager_.reset();
    if (oleInitialised_) OleUninitialize();
    if (g_app == this) g_app = nullptr;
}

BOOL QuilApp::InitInstance() { return TRUE; }
void QuilApp::ExitInstance() {}
void QuilApp::InitApplication() {}
const QuilClassEntry* QuilApp::GetClassTable() { return nullptr; }

void QuilApp::RegisterWindowClass() {
    QuilSetResourceInstance(m_hInstance);
    QuilRegisterWindowClass();
}

void QuilApp::SetMainWindow(QuilWindow* window) {
    m_pMainWnd = window;
    m_hMainWnd = window ? window->m_hWnd : nullptr;
}

BOOL QuilApp::StartComManager(BOOL inProcess) {
    // Switch codes: 2 registers, 3 unregisters and 1 marks a start by COM; any other command line
    // gives 0.
    m_switchCode = QuilSwitchCode(m_commandLine.c_str());
    comManager_.reset();
    const QuilClassEntry* table = GetClassTable();
    if (!table) return TRUE;
    // One byte more than the size passed keeps the path NUL-terminated even if it is truncated.
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(m_hInstance, path, MAX_PATH);
    comManager_ = std::make_unique<QuilComManager>(path, table, inProcess != FALSE);
    // Unregistering reports success whatever happened; code 2 returns the registration result; a
    // normal start registers (when there are classes) and then creates the class objects.
    if (m_switchCode == 3) {
        comManager_->Unregister();
        return TRUE;
    }
    if (m_switchCode == 2) return comManager_->Register();
    if (comManager_->ClassCount() > 0 && !comManager_->Register()) return FALSE;
    return comManager_->CreateClassObjects();
}

BOOL QuilApp::PreTranslateMessage(MSG* message) { return QuilPreTranslateKeyboard(message); }

bool QuilApp::PumpMessage(int& exitCode) {
    MSG message;
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got <= 0) {
        // GetMessageA returns 0 on WM_QUIT, whose wParam is the exit code, and -1 on error, which
        // gives exit code -1; both end the loop.
        exitCode = got == 0 ? static_cast<int>(message.wParam) : -1;
        return false;
    }
    if (PreTranslateMessage(&message)) return true;
    if (m_hAccelTable && m_hMainWnd && TranslateAcceleratorA(m_hMainWnd, m_hAccelTable, &message)) return true;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}

int QuilApp::Run(HINSTANCE instance, HINSTANCE, const char* commandLine, int show) {
    m_hInstance = instance;
    m_commandLine = commandLine ? commandLine : "";
    m_showCommand = show;
    SetMainWindow(nullptr);
    if (!StartComManager(FALSE)) {
        QuilMessageBox(nullptr, kComManagerFailed, "Application", MB_OK | MB_ICONERROR);
        return -1;
    }
    if (m_switchCode == 2 || m_switchCode == 3) {
        comManager_.reset();
        return 0;
    }
    if (!WindowTitledLikeTheClassExists()) {
        RegisterWindowClass();
        InitApplication();
    }
    InitInstance();
    if (m_pMainWnd) m_hMainWnd = m_pMainWnd->m_hWnd;

    int exitCode = 0;
    if (!m_hMainWnd) {
        if (m_switchCode == 1) {
            // Started by COM without a window: live while clients hold objects.
            while (QuilGetLockCount() <= 0 && PumpMessage(exitCode)) {}
            while ((QuilGetLockCount() > 0 || (m_pMainWnd && m_pMainWnd->m_hWnd)) && PumpMessage(exitCode)) {}
        }
        ExitInstance();
        return 0;
    }
    bool running = true;
    while (running && IsWindow(m_hMainWnd)) running = PumpMessage(exitCode);
    if (QuilGetLockCount() > 0 &&
        QuilMessageBox(nullptr, "OLE Clients are still accessing this program. Terminate anyway?", "Application",
                       MB_YESNO | MB_ICONWARNING) == IDNO) {
        MSG drain;
        // A WM_QUIT already queued is removed so the loop below does not stop on it; messages are
        // then pumped until the last lock goes.
        while (PeekMessageA(&drain, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
        while (QuilGetLockCount() > 0 && PumpMessage(exitCode)) {}
    }
    ExitInstance();
    // Stays 0 when the main window closed without a WM_QUIT reaching the loop.
    return exitCode;
}

BOOL QuilApp::DllEntry(HINSTANCE instance, DWORD reason) {
    if (reason == DLL_PROCESS_DETACH) {
        ExitInstance();
        return TRUE;
    }
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    m_hInstance = instance;
    m_commandLine = "";
    if (!WindowTitledLikeTheClassExists()) {
        RegisterWindowClass();
        InitApplication();
    }
    // In-process the command line is empty, so the switch code is 0, and class objects are served
    // through QuilDllGetClassObject rather than registered with COM.
    if (!StartComManager(TRUE)) {
        QuilMessageBox(nullptr, kComManagerFailed, "Application", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    InitInstance();
    return TRUE;
}

HRESULT QuilDllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    // The out pointer is cleared first so every failure leaves it null.
    if (object) *object = nullptr;
    QuilComManager* manager = g_app ? g_app->GetComManager() : nullptr;
    return manager ? manager->GetClassObject(clsid, iid, object) : CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT QuilDllCanUnloadNow() { return QuilGetLockCount() <= 0 ? S_OK : S_FALSE; }

HRESULT QuilDllRegisterServer() {
    QuilComManager* manager = g_app ? g_app->GetComManager() : nullptr;
    return manager && manager->Register() ? S_OK : E_FAIL;
}

HRESULT QuilDllUnregisterServer() {
    QuilComManager* manager = g_app ? g_app->GetComManager() : nullptr;
    if (!manager) return E_FAIL;
    manager->Unregister();
    return S_OK;
}
