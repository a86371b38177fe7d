// Reading and writing the editor's files: their bytes through the codec, and saving so
// that a failure can never leave a half-written file in place of the old one.
#pragma once

#include <cstdint>
#include <string>

#include "TextCodec.h"

namespace tintpad {

// Files above this size are refused rather than half read: the text model needs about
// three times the file's size, and a 32-bit program has 2 GB in all.
inline constexpr std::uint64_t kLargestFile = 256ull * 1024 * 1024;

// The text as read, with its line endings; error says why when it fails.
bool LoadTextFile(const std::wstring& path, std::wstring& text, FileFormat& format, std::wstring& error);

// Writes a temporary file beside the target and then replaces the target with it; with a
// backup, the old file is kept as path + ".bak". The format may change (ANSI text that the
// code page cannot hold is saved as UTF-8: notice then says so).
bool SaveTextFile(const std::wstring& path, const std::wstring& text, FileFormat& format, bool backup,
                  std::wstring& error, std::wstring* notice = nullptr);

// Why a file operation failed, in words a user understands (access denied, disk full,
// file in use...).
std::wstring ReasonForSystemError(unsigned long code);

}  // namespace tintpad
