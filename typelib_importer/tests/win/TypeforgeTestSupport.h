// What Typeforge's tests share: the test libraries in this program's file, temporary
// folders, and the written description read back with the system's XML parser.
#pragma once

#include <windows.h>
#include <msxml2.h>

#include <string>
#include <vector>

#include "quil/QuilOwners.h"

namespace typeforge::test {

// "<this program>\1": every kind of type; "\2": a library with none.
std::wstring ForgeTestLibrary();
std::wstring EmptyLibrary();
// Writes a library whose interface "IBare" has parameters without names: a property put
// "Value", "Mix(a, ?, ?, [out] ?)" and "Give([out, retval] ?)".
bool CreateLibraryWithUnnamedParameters(const std::wstring& path);
// A Unix path of the build as Wine sees it.
std::wstring WindowsPath(std::string unixPath);

// A fresh folder under the temporary folder, removed with what it holds.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);

// A document loaded from a file, asked with XPath.
class XmlQuery {
public:
    // False (with the parser's reason in Error()) when the file is not well formed.
    bool Load(const std::wstring& path);
    const std::wstring& Error() const { return error_; }
    // The text of every node the path selects, in document order.
    std::vector<std::wstring> Texts(const std::wstring& xpath) const;
    // The text of the first node, empty when there is none.
    std::wstring Text(const std::wstring& xpath) const;
    size_t Count(const std::wstring& xpath) const { return Texts(xpath).size(); }

private:
    QuilComPtr<IXMLDOMDocument2> document_;
    std::wstring error_;
};

}  // namespace typeforge::test
