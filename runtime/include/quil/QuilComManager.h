// The COM classes a program serves: the class table it declares, their registry entries,
// their class objects, and the count of objects and locks that keeps the server alive.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>
#include <utility>
#include <vector>

#include "quil/QuilOwners.h"

// Class kinds: how a local server registers the class object.
enum QuilClassKind : LONG_PTR {
    kQuilClassSingleUseNoCreator = 1,
    kQuilClassSingleUse = 2,
    kQuilClassMultipleUse = 3,
};

using QuilClassCreator = IUnknown* (*)();

// One entry per class; the table ends with an entry whose creator is null, carrying the
// type library identifier in clsid and the library prefix in name.
struct QuilClassEntry {
    const GUID* clsid;
    QuilClassCreator creator;
    const char* name;
    LONG_PTR kind;
};

// The lock count: every object a server hands out, and every LockServer(TRUE), holds one.
// Objects call these from their constructors and destructors.
void QuilLockModule();
void QuilUnlockModule();
LONG QuilGetLockCount();

class QuilComManager {
public:
    QuilComManager(const char* modulePath, const QuilClassEntry* table, bool inProcess);
    ~QuilComManager();
    QuilComManager(const QuilComManager&) = delete;
    QuilComManager& operator=(const QuilComManager&) = delete;

    int ClassCount() const { return classCount_; }
    bool IsInProcess() const { return inProcess_; }

    // The key/value pairs written for every class, in the order they are written.
    std::vector<std::pair<std::string, std::string>> RegistryEntries() const;
    // Writes the entries under HKEY_CLASSES_ROOT and registers the module's type library.
    bool Register();
    // Deletes the keys in reverse order; the type library stays registered.
    void Unregister();
    // Creates the class objects; a local server registers them with COM.
    bool CreateClassObjects();
    void RevokeClassObjects();
    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** object);

private:
    std::string modulePath_;
    const QuilClassEntry* table_;
    int classCount_ = 0;
    bool inProcess_;
    std::vector<QuilComPtr<IClassFactory>> factories_;
    std::vector<DWORD> cookies_;
};

// The command-line switch code: 0 normal, 1 started by COM, 2 register, 3 unregister.
int QuilSwitchCode(const char* commandLine);

std::string QuilGuidText(const GUID& guid);
