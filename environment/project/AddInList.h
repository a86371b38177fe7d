// What "QuilAdds.ini" says: the add-in slots and the ProgID in each.
#pragma once

#include <string>
#include <vector>

#include "base/PrivateIni.h"

inline constexpr wchar_t kDefaultAddIn[] = L"QuilRAravevi.Builder";
// The database form wizard that comes with Quillon.
inline constexpr wchar_t kWizardAddIn[] = L"Tablemaker.Wizard";

// Count slots; each slot's ProgID from "Addin<n>" (keys ignoring case, default the builder;
// at most 255 characters; empty for an empty slot). Keys above Count are ignored. A file
// that names no Count (or no file) gives the two add-ins that come with Quillon: the
// builder, then the database wizard.
std::vector<std::wstring> ReadAddInSlots(const PrivateIni& ini);
// What the add-in dialog's OK writes: Count and AddIn1..n.
void WriteAddInSlots(const PrivateIni& ini, const std::vector<std::wstring>& progIds);
