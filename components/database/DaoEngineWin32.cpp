// Whether the Jet engine is registered: the one question the DAO seam asks of Windows.
#include <windows.h>

#include <objbase.h>

#include "OpenDatabase.h"

namespace quil::database {

bool DaoEngineRegistered() {
    CLSID clsid;
    return SUCCEEDED(CLSIDFromProgID(L"DAO.DBEngine.35", &clsid));
}

}  // namespace quil::database
