// The document manager's plain rules: languages and icons by extension, the editor
// settings table, colour encoding, and path arithmetic.
#pragma once

#include <windows.h>

#include <string>

struct DocumentKind {
    int language;         // the code document's Init argument
    const wchar_t* icon;  // key in the menu image list
    bool colourSyntax;    // false: BasicSyntax and ColorSyntax off
};

// By the upper-cased text after the last point of the name.
DocumentKind KindForFile(const std::wstring& path);
// By a project file's kind (1 implementation, 2 definition, other) and the project's language.
DocumentKind KindForProjectFile(int fileKind, int projectLanguage);

struct SettingEntry {
    const wchar_t* name;     // upper case
    const wchar_t* section;
    std::wstring fallback;
    enum class Writes { Unchanged, Flag, WholeNumber } writes;
};

// The setting of that name (compared ignoring case), or null.
const SettingEntry* FindSetting(const std::wstring& name);
// r + 256 g + 65536 b, as decimal text.
std::wstring ColourText(int r, int g, int b);

// The path from the folder base to target (see the document manager's rules).
std::wstring RelativePath(const std::wstring& target, const std::wstring& base);
// Upper-cased full path; relative paths resolve against folder.
std::wstring FullUpperPath(const std::wstring& path, const std::wstring& folder);
