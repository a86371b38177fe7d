#include "TextFile.h"

#include <windows.h>

namespace tintpad {
namespace {

bool IsValidUtf8(const std::string& bytes, bool* nonAscii) {
    *nonAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        if (c < 0x80) follow = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) follow = 1;
        else if ((c & 0xF0) == 0xE0) follow = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) follow = 3;
        else return false;
        if (follow) *nonAscii = true;
        if (i + static_cast<size_t>(follow) >= bytes.size() + (follow ? 0 : 1)) return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(follow) + 1;
    }
    return true;
}

std::wstring FromCodePage(const char* bytes, size_t size, unsigned codePage) {
    if (!size) return L"";
    const int n = MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(size), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(size), text.data(), n);
    return text;
}

std::string ToCodePage(const std::wstring& text, unsigned codePage) {
    if (text.empty()) return "";
    const int n = WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

std::wstring FindLineBreak(const std::wstring& text) {
    const size_t at = text.find_first_of(L"\r\n");
    if (at == std::wstring::npos) return L"\r\n";
    if (text[at] == L'\r') return at + 1 < text.size() && text[at + 1] == L'\n' ? L"\r\n" : L"\r";
    return L"\n";
}

}  // namespace

std::wstring DecodeText(const std::string& bytes, FileFormat& format) {
    std::wstring text;
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        format.encoding = Encoding::Utf8Bom;
        text = FromCodePage(bytes.data() + 3, bytes.size() - 3, CP_UTF8);
    } else if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        format.encoding = Encoding::Utf16Le;
        text.assign(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    } else {
        bool nonAscii = false;
        if (IsValidUtf8(bytes, &nonAscii) && nonAscii) {
            format.encoding = Encoding::Utf8;
            text = FromCodePage(bytes.data(), bytes.size(), CP_UTF8);
        } else {
            format.encoding = Encoding::Ansi;
            format.codePage = GetACP();
            text = FromCodePage(bytes.data(), bytes.size(), format.codePage);
        }
    }
    format.lineBreak = FindLineBreak(text);
    // One line separator inside the buffer: the text model splits at "\n".
    std::wstring normal;
    normal.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r') {
            normal += L'\n';
            if (i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            normal += text[i];
        }
    }
    return normal;
}

std::string EncodeText(const std::wstring& text, const FileFormat& format) {
    switch (format.encoding) {
    case Encoding::Utf8Bom: return "\xEF\xBB\xBF" + ToCodePage(text, CP_UTF8);
    case Encoding::Utf8: return ToCodePage(text, CP_UTF8);
    case Encoding::Utf16Le: {
        std::string bytes("\xFF\xFE", 2);
        bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
        return bytes;
    }
    default: return ToCodePage(text, format.codePage ? format.codePage : GetACP());
    }
}

bool LoadTextFile(const std::wstring& path, std::wstring& text, FileFormat& format, std::wstring& error) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = L"cannot open " + path + L" (system error " + std::to_wstring(GetLastError()) + L")";
        return false;
    }
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    size_t done = 0;
    while (done < bytes.size() && ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr) && got)
        done += got;
    CloseHandle(file);
    if (done != bytes.size()) {
        error = L"cannot read " + path;
        return false;
    }
    text = DecodeText(bytes, format);
    return true;
}

bool SaveTextFile(const std::wstring& path, const std::wstring& text, const FileFormat& format, bool backup,
                  std::wstring& error) {
    std::wstring joined;
    joined.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        if (c == L'\n') joined += format.lineBreak;
        else joined += c;
    }
    const std::string bytes = EncodeText(joined, format);
    const std::wstring temporary = path + L".~tp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = L"cannot write " + temporary + L" (system error " + std::to_wstring(GetLastError()) + L")";
        return false;
    }
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(file);
    CloseHandle(file);
    if (!ok) {
        error = L"cannot write " + temporary + L": the old file is left as it was";
        DeleteFileW(temporary.c_str());
        return false;
    }
    if (backup && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        CopyFileW(path.c_str(), (path + L".bak").c_str(), FALSE);
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = L"cannot replace " + path + L" (system error " + std::to_wstring(GetLastError()) + L")";
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tintpad
