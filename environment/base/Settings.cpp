/*
 * Reads and writes per-user settings as registry values under HKEY_CURRENT_USER, with one key per
 * section below a root held by a single process-wide store. Values are stored as strings, and
 * numbers go through text in both directions, with GetLong bounding what it reads. Reads open the
 * section read-only and fall back on any failure, while writes create the key when it is missing.
 */
#include "base/Settings.h"

#include <windows.h>

#include <vector>

#include "base/NumberText.h"

#include "quil/QuilOwners.h"

SettingsStore& SettingsStore::Instance() {
    static SettingsStore store;
    return store;
}

std::wstring SettingsStore::GetString(const std::wstring& section, const std::wstring& key,
                                      const std::wstring& fallback) const {
    QuilRegKey opened;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (root_ + L"\\" + section).c_str(), 0, KEY_READ, opened.Put()) != ERROR_SUCCESS)
        return fallback;
    // The first query passes no buffer, to learn only the type and byte size; values of any
    // non-string type give the fallback.
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(opened.Get(), key.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return fallback;
    // One extra character beyond the stored size ensures a terminator even when the value was
    // stored without one; for example, 10 bytes give 6 characters.
    std::vector<wchar_t> value(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(opened.Get(), key.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) !=
        ERROR_SUCCESS)
        return fallback;
    // Building the result from data() stops at the first NUL.
    return value.data();
}

long SettingsStore::GetLong(const std::wstring& section, const std::wstring& key, long fallback, long lowest,
                            long highest) const {
    // A missing key reaches WholeNumberIn as empty text.
    return WholeNumberIn(GetString(section, key), lowest, highest, fallback);
}

bool SettingsStore::SaveString(const std::wstring& section, const std::wstring& key, const std::wstring& value) const {
    QuilRegKey created;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, (root_ + L"\\" + section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        created.Put(), nullptr) != ERROR_SUCCESS)
        return false;
    // The byte count includes the terminator: "abc" is stored as 8 bytes.
    return RegSetValueExW(created.Get(), key.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool SettingsStore::SaveLong(const std::wstring& section, const std::wstring& key, long value) const {
    return SaveString(section, key, std::to_wstring(value));
}

void SettingsStore::DeleteSection(const std::wstring& section) const {
    // The result is ignored, so deleting an absent section looks the same to callers as deleting
    // one that exists.
    RegDeleteTreeW(HKEY_CURRENT_USER, (root_ + L"\\" + section).c_str());
}

void SettingsStore::DeleteRoot() const { RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str()); }
