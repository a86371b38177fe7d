/*
 * Writes a generated file in one call and turns any Win32 failure into readable text.
 * WriteWholeFile creates or truncates the file, writes every byte, then closes it explicitly; each
 * of the three steps reports its failure through SystemText, and an empty string means success.
 */
#include "FileOutput.h"

#include <windows.h>

#include "Text.h"
#include "quil/QuilOwners.h"

namespace quil::tablemaker::win {

namespace {

std::string SystemText(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = text ? text : L"";
    LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L' ')) words.pop_back();
    // A message that is empty or missing becomes "system error", so error 5 with no text reads
    // "system error (5)".
    return (words.empty() ? std::string("system error") : Utf8(words)) + " (" + std::to_string(error) + ")";
}

}  // namespace

std::string WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    QuilKernelHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return SystemText(GetLastError());
    DWORD done = 0;
    // A write that returns fewer bytes than asked for also counts as a failure.
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) || done != bytes.size())
        return SystemText(GetLastError());
    // The handle is closed here, and not by the owner, so that a failing close is reported too;
    // Detach stops the owner from closing it again.
    if (!CloseHandle(file.Detach())) return SystemText(GetLastError());
    return {};
}

}  // namespace quil::tablemaker::win
