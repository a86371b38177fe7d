/*
 * Reads and writes the list of add-in slots kept in the add-ins ini file.
 */
#include "project/AddInList.h"

#include <cwchar>

std::vector<std::wstring> ReadAddInSlots(const PrivateIni& ini) {
    std::vector<std::wstring> slots;
    const std::wstring countText = ini.Get(L"AddIns", L"Count", L"");
    const bool counted = !countText.empty();
    // Count is parsed as a decimal number: text that is not a number, zero or a negative value
    // gives no slots, and the loop stops at 1000 slots.
    const long count = counted ? std::wcstol(countText.c_str(), nullptr, 10) : 2;
    for (long i = 1; i <= count && i <= 1000; ++i) {
        const wchar_t* fallback = !counted && i == 2 ? kWizardAddIn : kDefaultAddIn;
        std::wstring progId = ini.Get(L"AddIns", L"Addin" + std::to_wstring(i), fallback);
        if (progId.size() > 255) progId.resize(255);
        slots.push_back(progId);
    }
    return slots;
}

void WriteAddInSlots(const PrivateIni& ini, const std::vector<std::wstring>& progIds) {
    ini.Set(L"AddIns", L"Count", std::to_wstring(progIds.size()));
    for (size_t i = 0; i < progIds.size(); ++i) ini.Set(L"AddIns", L"AddIn" + std::to_wstring(i + 1), progIds[i]);
}
