/*
 * Fills clsEnumActiveX's list by walking the subkeys of CLSID under a given classes root. It keeps
 * each class that has a Control subkey, a ProgID, a toolbox bitmap and an in-process server,
 * stopping at kMaximum entries. Lookups then search that list by ProgID or class identifier. A
 * small Key wrapper opens each subkey read-only and reads its default value, and testing a Key for
 * truth is how the walk checks whether a subkey exists.
 */
#include "designer/EnumActiveX.h"

#include "quil/QuilOwners.h"

namespace {

class Key {
public:
    Key(HKEY parent, const std::wstring& path) {
        // A failed open resets the handle, so the Key tests false and DefaultValue returns empty.
        if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_READ, handle_.Put()) != ERROR_SUCCESS) handle_.Reset();
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }
    HKEY get() const { return handle_.Get(); }

    // The default value as text of at most 1023 characters; empty when it cannot be read.
    std::wstring DefaultValue() const {
        if (!handle_) return L"";
        wchar_t value[1024] = {};
        // One character is held back from the buffer size, so the zero-filled buffer always ends
        // in a zero even when the stored value lacks one.
        DWORD size = sizeof(value) - sizeof(wchar_t);
        DWORD type = 0;
        if (RegQueryValueExW(handle_.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return L"";
        // Trailing zeros stored with the value are trimmed. For example, 10 bytes holding "abcd"
        // and its zero give a length of 5, which is trimmed to 4.
        size_t length = size / sizeof(wchar_t);
        while (length > 0 && value[length - 1] == L'\0') --length;
        return std::wstring(value, std::min<size_t>(length, 1023));
    }

private:
    QuilRegKey handle_;
};

}  // namespace

void clsEnumActiveX::BuildControlList(HKEY classesRoot) {
    entries_.clear();
    Key classes(classesRoot, L"CLSID");
    if (!classes) return;
    wchar_t name[256];
    // The loop ends at kMaximum kept entries, or at the first index where enumeration fails, which
    // includes running past the last subkey.
    for (DWORD index = 0; static_cast<int>(entries_.size()) < kMaximum; ++index) {
        // length must be reset on every pass, because RegEnumKeyExW overwrites it with the length
        // of the name it returns.
        DWORD length = 256;
        if (RegEnumKeyExW(classes.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        const std::wstring clsid(name, length);
        if (!Key(classes.get(), clsid + L"\\Control")) continue;
        Key own(classes.get(), clsid);
        Key progId(classes.get(), clsid + L"\\ProgID");
        Key bitmap32(classes.get(), clsid + L"\\ToolboxBitmap32");
        Key bitmap(classes.get(), clsid + L"\\ToolboxBitmap");
        Key server(classes.get(), clsid + L"\\InprocServer32");
        // ToolboxBitmap32 is preferred; ToolboxBitmap is used only when the 32 variant is missing.
        const Key& picture = bitmap32 ? bitmap32 : bitmap;
        if (!progId || !picture || !server) continue;
        // Name comes from the class key's own default value. It may be empty, and the class stays
        // in the list anyway.
        entries_.push_back(Entry{progId.DefaultValue(), clsid, own.DefaultValue(), picture.DefaultValue(), server.DefaultValue()});
    }
}

bool clsEnumActiveX::FindDataAboutClass(const std::wstring& text, std::wstring& name, std::wstring& serverPath,
                                        std::wstring& classId) const {
    // name and serverPath are cleared first, but classId is not: when nothing matches, it keeps
    // whatever the caller passed in.
    name.clear();
    serverPath.clear();
    for (const Entry& entry : entries_) {
        if (entry.ProgID != text && entry.ClsId != text) continue;
        name = entry.Name;
        serverPath = entry.ServerPath;
        classId = entry.ClsId;
        return true;
    }
    return false;
}
