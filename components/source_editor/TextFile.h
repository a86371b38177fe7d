// Loading and saving the editor's files, keeping their encoding and line endings, and
// never leaving a half-written file in place of the old one.
#pragma once

#include <string>

namespace tintpad {

enum class Encoding { Ansi, Utf8, Utf8Bom, Utf16Le };

struct FileFormat {
    Encoding encoding = Encoding::Ansi;
    unsigned codePage = 0;  // for Ansi: the code page the text was read with (0: the system's)
    std::wstring lineBreak = L"\r\n";
};

// Decodes file bytes; the format found is what saving writes back.
std::wstring DecodeText(const std::string& bytes, FileFormat& format);
std::string EncodeText(const std::wstring& text, const FileFormat& format);

bool LoadTextFile(const std::wstring& path, std::wstring& text, FileFormat& format, std::wstring& error);
// Writes a temporary file beside the target and then replaces the target with it; with a
// backup, the old file is kept as path + ".bak".
bool SaveTextFile(const std::wstring& path, const std::wstring& text, const FileFormat& format, bool backup,
                  std::wstring& error);

}  // namespace tintpad
