// QuilComManager: registry entries, type library registration and class objects.
#include "quil/QuilComManager.h"

#include <oleauto.h>

#include <atomic>
#include <cstdio>

#include "quil/com/QuilUnknown.h"

namespace {

// Module lock count read by QuilDllCanUnloadNow and by the server loops in QuilApp::Run; atomic so
// counts changed from different threads are not lost.
std::atomic<LONG> g_locks{0};

class ClassFactory final : public QuilUnknown<IClassFactory, &IID_IClassFactory> {
public:
    explicit ClassFactory(QuilClassCreator creator) : creator_(creator) {}

    // Aggregation is refused, a null creator gives E_UNEXPECTED and an exception from the creator
    // becomes E_OUTOFMEMORY; the new object is handed out only through QueryInterface, so an
    // unsupported iid returns that call's error.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        if (!creator_) return E_UNEXPECTED;
        QuilComPtr<IUnknown> created;
        try {
            created = QuilComPtr<IUnknown>(creator_());
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        if (!created) return E_OUTOFMEMORY;
        return created->QueryInterface(iid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) QuilLockModule();
        else QuilUnlockModule();
        return S_OK;
    }

private:
    QuilClassCreator creator_;
};

}  // namespace

void QuilLockModule() { ++g_locks; }
void QuilUnlockModule() { --g_locks; }
LONG QuilGetLockCount() { return g_locks.load(); }

// Registry form of a GUID: 38 characters in braces with uppercase hex digits, which with the NUL
// fits the 40-byte buffer.
std::string QuilGuidText(const GUID& guid) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                  guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

QuilComManager::QuilComManager(const char* modulePath, const QuilClassEntry* table, bool inProcess)
    : modulePath_(modulePath ? std::string(modulePath).substr(0, MAX_PATH) : std::string()),
      table_(table),
      inProcess_(inProcess) {
    // The table ends at the first entry with a null creator; that end entry is not a class but
    // supplies the ProgID prefix and type library id read by RegistryEntries.
    if (table_)
        while (table_[classCount_].creator) ++classCount_;
}

QuilComManager::~QuilComManager() { RevokeClassObjects(); }

std::vector<std::pair<std::string, std::string>> QuilComManager::RegistryEntries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    // Precondition: table_ is non-null and each class entry has a clsid, since both are
    // dereferenced.
    const QuilClassEntry& end = table_[classCount_];
    const std::string prefix = end.name ? end.name : "";
    const std::string typeLibrary = end.clsid ? QuilGuidText(*end.clsid) : std::string();
    for (int i = 0; i < classCount_; ++i) {
        const QuilClassEntry& entry = table_[i];
        const std::string id = QuilGuidText(*entry.clsid);
        const std::string name = entry.name ? entry.name : "";
        // Example: prefix "App" and class "Doc" give ProgID "App.Doc", whose CLSID subkey holds
        // the class id.
        const std::string progId = prefix + "." + name;
        entries.emplace_back("CLSID\\" + id, name);
        entries.emplace_back("CLSID\\" + id + (inProcess_ ? "\\InprocServer32" : "\\LocalServer32"), modulePath_);
        entries.emplace_back("CLSID\\" + id + "\\ProgID", progId);
        entries.emplace_back(progId, name);
        entries.emplace_back(progId + "\\CLSID", id);
        // Each class yields six keys, each parent before its subkeys; Unregister depends on that
        // order.
        entries.emplace_back("CLSID\\" + id + "\\TypeLib", typeLibrary);
    }
    return entries;
}

bool QuilComManager::Register() {
    // The first key that cannot be created or written stops registration with false; keys written
    // before it stay.
    for (const auto& [key, value] : RegistryEntries()) {
        QuilRegKey created;
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, created.Put(),
                            nullptr) != ERROR_SUCCESS)
            return false;
        if (RegSetValueExA(created.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1)) != ERROR_SUCCESS)
            return false;
    }
    wchar_t path[MAX_PATH + 1] = {};
    MultiByteToWideChar(CP_ACP, 0, modulePath_.c_str(), -1, path, MAX_PATH);
    QuilComPtr<ITypeLib> library;
    // REGKIND_NONE loads the type library from the module without registering it, so
    // RegisterTypeLib below does that with the module path.
    if (FAILED(LoadTypeLibEx(path, REGKIND_NONE, library.Put())) || !library) return false;
    return SUCCEEDED(RegisterTypeLib(library.Get(), path, nullptr));
}

void QuilComManager::Unregister() {
    const auto entries = RegistryEntries();
    // Reverse order deletes subkeys before their parents, since RegDeleteKeyA cannot remove a key
    // that still has subkeys; errors are ignored.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        RegDeleteKeyA(HKEY_CLASSES_ROOT, entry->first.c_str());
}

bool QuilComManager::CreateClassObjects() {
    RevokeClassObjects();
    // One slot per class in table order, so slot i belongs to table_[i] in GetClassObject and
    // RevokeClassObjects.
    for (int i = 0; i < classCount_; ++i) {
        const QuilClassEntry& entry = table_[i];
        QuilComPtr<IClassFactory> factory(
            new ClassFactory(entry.kind == kQuilClassSingleUseNoCreator ? nullptr : entry.creator));
        DWORD cookie = 0;
        if (!inProcess_) {
            const DWORD flags = entry.kind == kQuilClassMultipleUse ? REGCLS_MULTIPLEUSE : REGCLS_SINGLEUSE;
            // A class object COM refused is kept as a null slot so later indices stay aligned;
            // in-process the cookie stays 0.
            if (FAILED(CoRegisterClassObject(*entry.clsid, factory.Get(), CLSCTX_LOCAL_SERVER, flags, &cookie)))
                factory.Reset();
        }
        factories_.push_back(std::move(factory));
        cookies_.push_back(cookie);
    }
    return true;
}

void QuilComManager::RevokeClassObjects() {
    // Only slots whose registration succeeded hold both a factory and a cookie, and only those are
    // revoked.
    for (size_t i = 0; i < factories_.size(); ++i)
        if (factories_[i] && cookies_[i]) CoRevokeClassObject(cookies_[i]);
    factories_.clear();
    cookies_.clear();
}

HRESULT QuilComManager::GetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Null slots are skipped, so a class whose registration failed reports
    // CLASS_E_CLASSNOTAVAILABLE.
    for (int i = 0; i < classCount_ && i < static_cast<int>(factories_.size()); ++i)
        if (factories_[static_cast<size_t>(i)] && IsEqualCLSID(clsid, *table_[i].clsid))
            return factories_[static_cast<size_t>(i)]->QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}
