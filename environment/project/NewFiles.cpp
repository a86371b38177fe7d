/*
 * Holds the rules behind new files: a fixed table of the file types offered, checks on names and
 * folder paths, paths derived from names, the text of an empty form, and creation of missing
 * folders. The functions are independent; the only state is the type table, which is built once on
 * first use. Callers combine them, for example WithDefaultExtension before writing a file and
 * EmptyFormText for the form kind.
 */
#include "project/NewFiles.h"

#include <string_view>

#include <windows.h>

#include <cwctype>

#include "base/CommandLine.h"

const std::vector<NewFileType>& NewFileTypes() {
    // Built on the first call only. Each entry's kind is different, so NewFileTypeOfKind finds at
    // most one entry, while several entries share picture 1 and project kind 1.
    static const std::vector<NewFileType> types = {
        {L"C++ file", 1, 1, 1, L"CPP", false}, {L"H file", 2, 2, 2, L"H", false},
        {L"Form file", 3, 3, 3, L"FORM", true}, {L"VB file", 1, 4, 1, L"BAS", false},
        {L"JAVA file", 1, 5, 1, L"JAVA", false}, {L"Text file", 4, 6, 4, L"TXT", false},
    };
    return types;
}

// A linear search. An unknown kind, such as 7, gives null, and the caller then creates nothing.
const NewFileType* NewFileTypeOfKind(int kind) {
    for (const NewFileType& type : NewFileTypes())
        if (type.kind == kind) return &type;
    return nullptr;
}

bool IsLegalName(const std::wstring& name, bool strict) {
    // A leading digit is refused: "2d" fails while "d2" passes.
    if (name.empty() || std::iswdigit(name[0])) return false;
    static const std::wstring kNever = L" ,;\":?@#$%^()|\\{}[]`";
    static const std::wstring kNotStrict = L"~<>!+-/\\*";
    for (wchar_t c : name) {
        if (kNever.find(c) != std::wstring::npos) return false;
        // Strict mode adds operator characters to the forbidden set, so "a-b" is a legal file name
        // but not a legal project name.
        if (strict && kNotStrict.find(c) != std::wstring::npos) return false;
    }
    // Strict mode also refuses the IUnknown and IDispatch method names, compared case-sensitively,
    // so "release" still passes.
    if (strict)
        for (const wchar_t* reserved :
             {L"AddRef", L"Release", L"QueryInterface", L"Invoke", L"GetIDsOfNames", L"GetTypeInfo", L"GetTypeInfoCount"})
            if (name == reserved) return false;
    return true;
}

bool IsLegalFolderPath(const std::wstring& path) {
    if (path.empty()) return false;
    // A drive-letter start skips its first two characters so that its colon is allowed: "C:\x"
    // passes and "ab:c" fails. Characters below 32 are refused anywhere in the path.
    const bool drive = path.size() >= 2 && path[1] == L':' && std::iswalpha(path[0]);
    for (std::size_t i = drive ? 2 : 0; i < path.size(); ++i)
        if (std::wstring_view(L":*?\"<>|").find(path[i]) != std::wstring_view::npos || path[i] < 32) return false;
    return true;
}

std::wstring OneLevelUp__(std::wstring path) {
    // Adding and then removing a trailing backslash makes both spellings end without one. "abc"
    // has no backslash left after that and gives empty, and "C:\" becomes "C:" and also gives
    // empty.
    if (path.empty() || path.back() != L'\\') path += L'\\';
    path.pop_back();
    const size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring LocationFollowingName(const std::wstring& location, const std::wstring& previousName,
                                   const std::wstring& newName) {
    std::wstring result = location;
    if (!previousName.empty()) {
        // Only the last occurrence of a backslash followed by the previous name is cut, and its
        // backslash is kept: location "C:\p\old" with previous "old" and new "new" gives
        // "C:\p\new".
        const size_t at = result.rfind(L"\\" + previousName);
        if (at != std::wstring::npos) result.erase(at + 1);
    }
    // When the previous name is not found, the new name is simply appended: "C:\p" gives
    // "C:\p\new".
    if (result.empty()) return result;
    if (result.back() != L'\\') result += L'\\';
    return result + newName;
}

std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension) {
    // Only the file-name part is checked, so a point in a folder name, as in "C:\v1.0\main", still
    // gets the extension.
    if (ExtractFilename(path).find(L'.') != std::wstring::npos) return path;
    return path + L"." + extension;
}

std::string EmptyFormText(const std::wstring& path) {
    std::wstring name = ExtractFilename(path);
    const size_t point = name.find(L'.');
    if (point != std::wstring::npos) name.erase(point);
    std::string ascii;
    // Characters outside ASCII become '_' so the form text stays single-byte: "Fürm.frm" gives
    // "(Name) = F_rm".
    for (wchar_t c : name) ascii += c < 0x80 ? static_cast<char>(c) : '_';
    // One property per line, each line ended by a carriage return as form descriptions are.
    return "BeginForm Form\r(Name) = " + ascii + "\r(Left)=0\r(Top)=0\r(Width)=50\r(Height)=50\rEndForm\r";
}

bool MakePathAux(const std::wstring& folder) {
    std::wstring path = folder;
    if (path.empty() || path.back() != L'\\') path += L'\\';
    // Each backslash ends a prefix that is created in turn, so parents come before children. The
    // empty prefix before a leading backslash and a bare drive such as "C:" are skipped.
    for (size_t at = path.find(L'\\'); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        const std::wstring part = path.substr(0, at);
        if (part.empty() || (part.size() == 2 && part[1] == L':')) continue;
        const DWORD attributes = GetFileAttributesW(part.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(part.c_str(), nullptr);
    }
    return true;
}
