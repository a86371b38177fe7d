// The shell association of ".qcp" project files with Quillon.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The four keys under the classes root, with their default values.
std::vector<std::pair<std::wstring, std::wstring>> AssociationEntries(const std::wstring& programFolder);
// Writes them; a key that cannot be created shows "error " + the system error code, and
// the next key is tried.
void CreateAssociation(const std::wstring& programFolder);
