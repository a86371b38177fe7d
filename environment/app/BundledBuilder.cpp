#include "app/BundledBuilder.h"

#include <windows.h>

#include "base/EventLog.h"
#include "project/AddInList.h"

namespace {

bool BuilderRegistered() {
    CLSID clsid{};
    return SUCCEEDED(CLSIDFromProgID(kDefaultAddIn, &clsid));
}

}  // namespace

bool RegisterServerDll(const std::wstring& path) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) return false;
    using Register = HRESULT(STDAPICALLTYPE*)();
    const auto registerServer = reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    const bool registered = registerServer && SUCCEEDED(registerServer());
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
