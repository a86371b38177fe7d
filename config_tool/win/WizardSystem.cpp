/*
 * Answers the wizard's questions about the machine through the Windows API. It reads strings and
 * subkey names under HKEY_LOCAL_MACHINE, probes and searches files, and reads and sets this
 * process's environment. It also shows the open-file and folder dialogs, opens documents through
 * the shell and detects Wine. MachineSystem holds no state, so each call goes straight to the
 * system. MakeMachineSystem is the only way to obtain one from outside this file.
 */
#include "WizardSystem.h"

#include <shellapi.h>
#include <shlobj.h>

#include <vector>

#include "quil/QuilOwners.h"

namespace kitprep {
namespace {

class MachineSystem final : public WizardSystem {
public:
    bool MachineValue(const std::string& key, const std::string& value, std::string& text) override {
        QuilRegKey opened;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return false;
        char buffer[4096] = {};
        // One byte less than the buffer keeps a terminating zero even when the stored string lacks
        // one. A longer value fails the query and returns false.
        DWORD size = sizeof buffer - 1;
        DWORD type = 0;
        if (RegQueryValueExA(opened.Get(), value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return false;
        text = buffer;
        return true;
    }

    std::vector<std::string> MachineSubkeys(const std::string& key) override {
        std::vector<std::string> names;
        QuilRegKey opened;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return names;
        char name[256];
        // Collects names in enumeration order until the call stops succeeding; each name has room
        // for 255 characters.
        for (DWORD i = 0; RegEnumKeyA(opened.Get(), i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(name);
        return names;
    }

    bool Opens(const std::string& path) override {
        // Both sharing flags let a file that another process holds open still count as opening;
        // the owner closes the handle.
        QuilKernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return static_cast<bool>(file);
    }

    // Returns only the file name, skipping "." and ".."; with "C:\MSDN\*.col" it gives the first
    // .col name, without its folder.
    std::string FirstMatch(const std::string& pattern) override {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return std::string();
        std::string name;
        do {
            const std::string candidate = found.cFileName;
            if (candidate != "." && candidate != "..") name = candidate;
        } while (name.empty() && FindNextFileA(search, &found));
        FindClose(search);
        return name;
    }

    std::string Environment(const std::string& name) override {
        std::vector<char> value(4096);
        DWORD length = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        // A result at least as large as the buffer is the size needed, terminator included, so the
        // second call fits. Unset and empty variables both give length 0 and an empty string.
        if (length >= value.size()) {
            value.resize(length + 1);
            length = GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        }
        return length ? std::string(value.data(), length) : std::string();
    }

    void SetEnvironment(const std::string& name, const std::string& value) override {
        SetEnvironmentVariableA(name.c_str(), value.c_str());
    }

    // Drops the file name, then one more component: "C:\Kit\Bin\Kitprep.exe" gives "C:\Kit\Bin",
    // then "C:\Kit".
    std::string InstallationRoot() override {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        std::string folder = path;
        folder.resize(folder.find_last_of('\\') == std::string::npos ? 0 : folder.find_last_of('\\'));
        const size_t slash = folder.find_last_of('\\');
        return slash == std::string::npos ? folder : folder.substr(0, slash);
    }

    bool ChooseFile(HWND owner, const std::string& title, const std::string& filter, std::string& path) override {
        std::string filters = filter;
        // The dialog wants NUL-separated filter strings ending in two NULs, so each '|' becomes
        // '\0' and two more are added.
        for (char& c : filters)
            if (c == '|') c = '\0';
        filters += std::string(2, '\0');
        char file[MAX_PATH] = {};
        // The incoming path preselects the dialog's file name, cut to MAX_PATH - 1 characters so a
        // terminator remains.
        path.copy(file, MAX_PATH - 1);
        OPENFILENAMEA dialog{};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = filters.c_str();
        dialog.lpstrFile = file;
        dialog.nMaxFile = MAX_PATH;
        dialog.lpstrTitle = title.c_str();
        dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
        if (!GetOpenFileNameA(&dialog)) return false;
        path = file;
        return true;
    }

    bool ChooseFolder(HWND owner, const std::string& title, std::string& folder) override {
        BROWSEINFOA browse{};
        char name[MAX_PATH] = {};
        browse.hwndOwner = owner;
        browse.pszDisplayName = name;
        browse.lpszTitle = title.c_str();
        browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
        LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
        if (!chosen) return false;
        char path[MAX_PATH] = {};
        // A chosen item with no file-system path gives false and leaves folder unchanged. The ID
        // list is freed either way.
        const bool ok = SHGetPathFromIDListA(chosen, path) != FALSE;
        CoTaskMemFree(chosen);
        if (ok) folder = path;
        return ok;
    }

    void Open(const std::string& program, const std::string& arguments) override {
        ShellExecuteA(nullptr, "open", program.c_str(), arguments.c_str(), nullptr, SW_SHOWNORMAL);
    }

    void Beep() override { MessageBeep(MB_OK); }

    bool UnderWine() override {
        HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        // Wine's ntdll exports wine_get_version, which Windows' does not.
        return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }
};

}  // namespace

std::unique_ptr<WizardSystem> MakeMachineSystem() { return std::make_unique<MachineSystem>(); }

}  // namespace kitprep
