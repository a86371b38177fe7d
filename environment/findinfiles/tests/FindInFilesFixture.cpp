/*
 * Builds a throwaway folder tree under the temporary folder for the find-in-files tests. The
 * constructor clears and recreates the root, Write puts raw bytes at relative paths, and the
 * destructor deletes the tree. WriteStandardTree fills it with files of several encodings and
 * folder shapes.
 */
#include "FindInFilesFixture.h"

#include <shellapi.h>

#include <fstream>

namespace {

// Each UTF-16 code unit goes low byte first, after the little-endian byte order mark, so L"A"
// becomes FF FE 41 00.
std::string Utf16(const std::wstring& text) {
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

// The folder must end with a backslash, because the search pattern and the child paths are made by
// plain appending. A folder that does not exist returns at once.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(folder + name + L"\\");
        } else {
            DeleteFileW((folder + name).c_str());
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    // This runs after the handle is closed and the contents are deleted, since only an empty
    // folder can be removed.
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

FixtureTree::FixtureTree(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    root_ = std::wstring(temp) + name + L"\\";
    // Removes any tree of the same name first, so each fixture starts empty.
    RemoveTree(root_);
    CreateDirectoryW(root_.c_str(), nullptr);
}

FixtureTree::~FixtureTree() { RemoveTree(root_); }

std::wstring FixtureTree::Write(const std::wstring& relative, const std::string& bytes) {
    // Creates each folder on the way, one for every backslash: "sub\d.cpp" creates root + "sub"
    // before the file is written.
    for (size_t slash = relative.find(L'\\'); slash != std::wstring::npos; slash = relative.find(L'\\', slash + 1))
        CreateDirectoryW((root_ + relative.substr(0, slash)).c_str(), nullptr);
    const std::wstring path = root_ + relative;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

void WriteStandardTree(FixtureTree& tree) {
    tree.Write(L"a.cpp", "int count;\r\nnothing\r\nint count = count + 1;\r\n");
    tree.Write(L"b.h", "// Count here\n");
    tree.Write(L"notes.txt", "count\n");
    tree.Write(L"countless.cpp", "countless\n");
    tree.Write(L"sub\\d.cpp", "x\ncount\n");
    tree.Write(L".hidden\\e.cpp", "count\n");
    tree.Write(L"wide.cpp", Utf16(L"first\r\nsecond count\r\n"));
    tree.Write(L"marked.cpp", "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\ncount \xC3\xA9t\xC3\xA9\n");
    // The explicit length keeps the bytes after the embedded NUL, which the literal alone would
    // cut off.
    tree.Write(L"binary.cpp", std::string("count\0\x01\x02\x03count\n", 12));
}
