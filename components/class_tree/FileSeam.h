// The few file operations the project component needs, kept behind one seam so that the
// rest stays plain C++. Paths are UTF-8 text in the form of the system they run on; on
// Windows they are opened through their wide form, so any character works.
#pragma once

#include <string>
#include <string_view>

namespace quil::classtree {

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);

bool FileExists(const std::string& path);

enum class Backup { None, KeepPrevious };

// Writes the bytes to a temporary file beside the target and then puts it in the target's
// place in one step, so that a crash or a full disk never leaves a half-written file. With
// KeepPrevious the old file is first copied to path + ".bak". On failure the old file is
// left as it was and error says why.
bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, Backup backup, std::string& error);

}  // namespace quil::classtree
