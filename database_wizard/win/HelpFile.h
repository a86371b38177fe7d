// The wizard's help file, shown by HTML Help (or whatever the shell opens it with).
#pragma once

#include <windows.h>

#include <string>

namespace quil::tablemaker::win {

// False when the file is not there or nothing could show it.
bool OpenHelpFile(HWND owner, const std::wstring& file);

}  // namespace quil::tablemaker::win
