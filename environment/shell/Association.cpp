/*
 * Registers the project file type with the shell: AssociationEntries builds each key path and
 * default value from the program folder, and CreateAssociation writes them under the classes root
 * one by one.
 */
#include "shell/Association.h"

#include "quil/QuilOwners.h"

#include <windows.h>

#include "base/Prompter.h"

std::vector<std::pair<std::wstring, std::wstring>> AssociationEntries(const std::wstring& programFolder) {
    return {
        {L".qcp", L"Quillon"},
        {L"Quillon", L"Quillon project"},
        {L"Quillon\\Shell\\Open\\Command", L"\"" + programFolder + L"\\Quillon.exe\" \"%1\""},
        {L"Quillon\\DefaultIcon", programFolder + L"\\Quillon.exe"},
    };
}

void CreateAssociation(const std::wstring& programFolder) {
    for (const auto& [key, value] : AssociationEntries(programFolder)) {
        QuilRegKey handle;
        const LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, handle.Put(),
                                            nullptr);
        if (result != ERROR_SUCCESS) {
            CurrentPrompter().Message(nullptr, L"error " + std::to_wstring(result), kProgramTitle, MB_OK | MB_ICONERROR);
            continue;
        }
        // A null value name sets the key's default value; the byte count includes the terminating
        // null, so a 10-character value writes 22 bytes.
        RegSetValueExW(handle.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    }
}
