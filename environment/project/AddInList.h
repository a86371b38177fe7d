// What "QuilAdds.ini" says: the add-in slots and the ProgID in each.
#pragma once

#include <string>
#include <vector>

#include "base/PrivateIni.h"

inline constexpr wchar_t kDefaultAddIn[] = L"QuilRAravevi.Builder";

// Count (default 1) slots; each slot's ProgID from "Addin<n>" (keys ignoring case, default
// the builder; at most 255 characters; empty for an empty slot). Keys above Count are
// ignored.
std::vector<std::wstring> ReadAddInSlots(const PrivateIni& ini);
// What the add-in dialog's OK writes: Count and AddIn1..n.
void WriteAddInSlots(const PrivateIni& ini, const std::vector<std::wstring>& progIds);
