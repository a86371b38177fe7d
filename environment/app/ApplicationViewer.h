// What the object viewer's wrapper generation needs of the installation: Typeforge
// registered, and the folder of the wrapper template.
#pragma once

#include <string>

// When "Typeforge.Importer" is not registered yet, the Typeforge.dll beside the program (or
// in the build's typelib_importer folder) registers itself; true when it is registered.
bool RegisterBundledTypeforge(const std::wstring& programFolder);

// "Templates\Typeforge" beside the program; in a build tree without one, the templates of
// the sources it was built from.
std::wstring WrapperTemplateFolder(const std::wstring& programFolder);
