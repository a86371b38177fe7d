/*
 * Registers bundled COM servers when they are needed. RegisterServerDll loads a DLL and calls its
 * DllRegisterServer export, and RegisterServerExe runs an executable with /RegServer and waits for
 * it to finish. RegisterBundledBuilder and RegisterBundledTablemaker first check whether their
 * ProgID already resolves, then try the copy beside the program, then the one in the build tree's
 * sibling folder. The first copy that registers ends the search, and success is judged by looking
 * the ProgID up again, not only by the register call. Each successful registration is logged as
 * information.
 */
#include "app/BundledBuilder.h"

#include <windows.h>

#include "base/EventLog.h"
#include "project/AddInList.h"
#include "quil/QuilOwners.h"

namespace {

bool Registered(const wchar_t* progId) {
    CLSID clsid{};
    return SUCCEEDED(CLSIDFromProgID(progId, &clsid));
}

bool BuilderRegistered() { return Registered(kDefaultAddIn); }

// Registering writes a few keys; a program that takes longer than this is not waited for.
constexpr DWORD kRegistrationWait = 30000;

}  // namespace

bool RegisterServerDll(const std::wstring& path) {
    // A path that does not exist gives false without any attempt to load it.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    // LOAD_WITH_ALTERED_SEARCH_PATH makes the DLL's own folder the starting point when its
    // dependencies are searched for.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return false;
    using Register = HRESULT(STDAPICALLTYPE*)();
    // The cast through void* turns the FARPROC into the expected signature; a DLL without the
    // export gives null, and the result is then false.
    const auto registerServer = reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    const bool registered = registerServer && SUCCEEDED(registerServer());
    // The module is freed after loading in every case, whether or not the export was found.
    FreeLibrary(module);
    return registered;
}

bool RegisterBundledBuilder(const std::wstring& programFolder) {
    if (BuilderRegistered()) return true;
    for (const wchar_t* place : {L"\\QuilBuilder.dll", L"\\..\\builder\\QuilBuilder.dll"}) {
        const std::wstring path = programFolder + place;
        if (RegisterServerDll(path)) {
            LogEvent(L"The project builder was registered from " + path, EventType::Information);
            return BuilderRegistered();
        }
    }
    return false;
}

bool RegisterServerExe(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    // The path is quoted so that a folder with spaces stays one argument; CreateProcessW may write
    // into its command line, which is why a mutable buffer is passed.
    std::wstring line = L"\"" + path + L"\" /RegServer";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    QuilKernelHandle thread(process.hThread), running(process.hProcess);
    DWORD code = 1;
    // Success needs all three: the process ends within kRegistrationWait (30 s), its exit code can
    // be read, and that code is zero. A timeout gives false while the process goes on running.
    return WaitForSingleObject(running.Get(), kRegistrationWait) == WAIT_OBJECT_0 &&
           GetExitCodeProcess(running.Get(), &code) && code == 0;
}

bool RegisterBundledTablemaker(const std::wstring& programFolder) {
    // Checked by the wizard's own ProgID, both before trying and again after a copy registers.
    if (Registered(kWizardAddIn)) return true;
    for (const wchar_t* place : {L"\\Tablemaker.exe", L"\\..\\database_wizard\\Tablemaker.exe"}) {
        const std::wstring path = programFolder + place;
        if (RegisterServerExe(path)) {
            LogEvent(L"The database wizard was registered from " + path, EventType::Information);
            return Registered(kWizardAddIn);
        }
    }
    return false;
}
