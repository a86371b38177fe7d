// QuilApp: the one application object of a program built on the runtime library. It owns
// start-up and shutdown: OLE, the window class, the COM server switches and classes, and
// the message loop with keyboard navigation.
#pragma once

#include <windows.h>

#include <memory>

#include "quil/QuilComManager.h"
#include "quil/QuilString.h"

class QuilWindow;

class QuilApp {
public:
    enum class OleSetup { Initialise, LeaveToHost };
    // A DLL's application object is built while the DLL loads, inside the system's loader
    // lock, where OLE must not be started: the host process has done that.
    explicit QuilApp(OleSetup ole = OleSetup::Initialise);
    QuilApp(const QuilApp&) = delete;
    QuilApp& operator=(const QuilApp&) = delete;

    // --- the virtual operations, in slot order ---
    virtual BOOL InitInstance();
    virtual void ExitInstance();
    virtual void InitApplication();
    virtual int Run(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show);
    virtual BOOL DllEntry(HINSTANCE instance, DWORD reason);
    virtual ~QuilApp();
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual const QuilClassEntry* GetClassTable();
    virtual void RegisterWindowClass();
    virtual BOOL StartComManager(BOOL inProcess);

    QuilWindow* m_pMainWnd = nullptr;
    HWND m_hMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    QuilString m_commandLine;
    int m_showCommand = SW_SHOWNORMAL;
    HACCEL m_hAccelTable = nullptr;
    int m_switchCode = 0;

    QuilComManager* GetComManager() const { return comManager_.get(); }
    // The missing-argument variant for optional automation arguments.
    static const VARIANT& MissingArgument();

protected:
    // Pumps one message through the keyboard routing and accelerators; false on WM_QUIT.
    bool PumpMessage(int& exitCode);
    void SetMainWindow(QuilWindow* window);

private:
    std::unique_ptr<QuilComManager> comManager_;
    bool oleInitialised_;
};

// The application object of this process, or none.
QuilApp* QuilGetApp();

// What a DLL serving COM classes exports, each in one line:
//   STDAPI DllGetClassObject(REFCLSID c, REFIID i, void** o) { return QuilDllGetClassObject(c, i, o); }
HRESULT QuilDllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
HRESULT QuilDllCanUnloadNow();
HRESULT QuilDllRegisterServer();
HRESULT QuilDllUnregisterServer();
