// clsEnumActiveX: the catalogue of registered ActiveX controls (classes with "Control", a
// ProgID, a toolbox bitmap and an in-process server), walked once at start-up.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class clsEnumActiveX {
public:
    static constexpr int kMaximum = 4095;

    struct Entry {
        std::wstring ProgID, ClsId, Name, Bitmap, ServerPath;
    };

    // The walk of the classes root; the root can be moved for tests.
    void BuildControlList(HKEY classesRoot = HKEY_CLASSES_ROOT);
    void EnumerateActiveX() { BuildControlList(); }

    int count() const { return static_cast<int>(entries_.size()); }
    // 1-based; empty outside 1..count.
    std::wstring Name(int i) const { return Field(i, &Entry::Name); }
    std::wstring ProgID(int i) const { return Field(i, &Entry::ProgID); }
    std::wstring ClsId(int i) const { return Field(i, &Entry::ClsId); }
    std::wstring Bitmap(int i) const { return Field(i, &Entry::Bitmap); }
    std::wstring ServerPath(int i) const { return Field(i, &Entry::ServerPath); }

    // The first entry whose ProgID or class identifier equals text.
    bool FindDataAboutClass(const std::wstring& text, std::wstring& name, std::wstring& serverPath,
                            std::wstring& classId) const;

private:
    std::wstring Field(int i, std::wstring Entry::*field) const {
        return i >= 1 && i <= count() ? entries_[static_cast<size_t>(i - 1)].*field : std::wstring();
    }
    std::vector<Entry> entries_;
};
