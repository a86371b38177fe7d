// The per-user settings store: HKEY_CURRENT_USER\<root>\<section>, values as text. Tests
// move the root to a key of their own.
#pragma once

#include <climits>
#include <string>

class SettingsStore {
public:
    static SettingsStore& Instance();

    void SetRoot(const std::wstring& root) { root_ = root; }
    const std::wstring& Root() const { return root_; }

    std::wstring GetString(const std::wstring& section, const std::wstring& key, const std::wstring& fallback = L"") const;
    // The stored number, stopped at lowest..highest; text that holds no number gives fallback.
    long GetLong(const std::wstring& section, const std::wstring& key, long fallback, long lowest = LONG_MIN,
                 long highest = LONG_MAX) const;
    bool SaveString(const std::wstring& section, const std::wstring& key, const std::wstring& value) const;
    bool SaveLong(const std::wstring& section, const std::wstring& key, long value) const;
    void DeleteSection(const std::wstring& section) const;
    // Removes the whole root (for tests).
    void DeleteRoot() const;

private:
    std::wstring root_ = L"Software\\Quillon";
};
