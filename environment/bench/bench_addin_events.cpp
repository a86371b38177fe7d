// How long the add-in host takes to load add-ins and to send them events, in-process and
// to a local server. Run from the build folder after building the test add-ins:
//   scripts/wine-run win64 build/win64/environment/bench/bench_addin_events.exe
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "project/clsAddIns.h"

namespace {

// Removes the program name and one folder more. For example, ...\environment\bench\bench.exe first
// becomes ...\environment\bench, then ...\environment, and the tests\addins folder is appended to
// that.
std::wstring AddInsFolder() {
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe);
    path = path.substr(0, path.find_last_of(L"\\/"));            // bench
    path = path.substr(0, path.find_last_of(L"\\/"));            // environment
    return path + L"\\tests\\addins\\";
}

// CreateProcessW may write into the command line, so it gets a mutable copy.
bool Run(const std::wstring& command) {
    std::wstring line = command;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return false;
    // The wait gives up after 30 seconds; a process still running then does not report exit code
    // 0, so the call counts as failed.
    WaitForSingleObject(process.hProcess, 30000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Success means only exit code 0.
    return code == 0;
}

// Loads the in-process add-in, calls the named export with no arguments and unloads it again. A
// missing DLL or export gives E_FAIL.
HRESULT DllEntry(const char* name) {
    HMODULE module = LoadLibraryW((AddInsFolder() + L"quiltestaddin_inproc.dll").c_str());
    if (!module) return E_FAIL;
    auto entry = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    const HRESULT hr = entry ? entry() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

double Milliseconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Writes a temporary ini naming one add-in under AddIns (Count 1, Addin1 set to the ProgID), which
// the host then reads. Loading is timed on its own, then the events. The per-event figure is total
// milliseconds times 1000 divided by events; for example, 40 ms over 20000 events gives 2 us.
void Measure(const wchar_t* label, const wchar_t* progId, int events) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"bench_addins.ini";
    PrivateIni ini(file);
    ini.Set(L"AddIns", L"Count", L"1");
    ini.Set(L"AddIns", L"Addin1", progId);
    clsAddIns host{PrivateIni(file)};
    const auto loadStart = std::chrono::steady_clock::now();
    host.LoadAddIns(nullptr, nullptr);
    const double load = Milliseconds(std::chrono::steady_clock::now() - loadStart);
    IDispatch* addIn = host.GetAddinByIndex(1);
    if (!addIn) {
        std::printf("%ls: the add-in could not be created\n", label);
        return;
    }
    const ComVariant caption = ComVariant::Text(L"Compile");
    const auto start = std::chrono::steady_clock::now();
    // The same event and argument go out on every pass, so the timed span holds only these
    // dispatches.
    for (int i = 0; i < events; ++i) host.DispatchAddInEvent_ToAddin(addIn, 130, caption);
    const double total = Milliseconds(std::chrono::steady_clock::now() - start);
    std::printf("%-28ls load and connect %8.2f ms   event 130: %8.2f us each (%d events)\n", label, load,
                total * 1000.0 / events, events);
    host.UnloadAddins();
    DeleteFileW(file.c_str());
}

}  // namespace

// OLE is initialised before either server is registered or created. The in-process server is
// registered through its DllRegisterServer export and the local server through /regserver, and
// failure of either ends the run with 1. Both are unregistered in the same way before OLE is shut
// down.
int main() {
    OleInitialize(nullptr);
    const std::wstring server = L"\"" + AddInsFolder() + L"quiltestaddin_local.exe\"";
    if (FAILED(DllEntry("DllRegisterServer")) || !Run(server + L" /regserver")) {
        std::printf("the test add-ins could not be registered (build them first)\n");
        return 1;
    }
    Measure(L"in-process add-in", L"QuilTestAddIns.InProc", 20000);
    Measure(L"local-server add-in", L"QuilTestAddIns.Local", 2000);
    DllEntry("DllUnregisterServer");
    Run(server + L" /unregserver");
    OleUninitialize();
    return 0;
}
