// New files and the rules the New dialog applies: the file types it offers, legal names,
// the location that follows a project's name, and the empty files it writes.
#pragma once

#include <string>
#include <vector>

struct NewFileType {
    const wchar_t* text;
    int picture;
    int kind;         // the dialog's own number (1 to 6)
    int projectKind;  // the project file kind: 1 implementation, 2 definition, 3 form, 4 other
    const wchar_t* extension;
    bool form;        // written as an empty form, not an empty file
};

// In the order the dialog lists them.
const std::vector<NewFileType>& NewFileTypes();
const NewFileType* NewFileTypeOfKind(int kind);

// Whether a name may name a project (strict) or a file.
bool IsLegalName(const std::wstring& name, bool strict);

// Whether a folder path is one Windows can create: a drive ("C:\\...") or a UNC or
// relative start, and no ':', '*', '?', '"', '<', '>' or '|' after it.
bool IsLegalFolderPath(const std::wstring& path);

// The parent of a folder, with a trailing backslash: "C:\a\b" and "C:\a\b\" give "C:\a\".
std::wstring OneLevelUp__(std::wstring path);

// The location as a project name is typed: the part after the last backslash followed by
// the previous name is replaced by the new name. Empty when nothing changes (no location).
std::wstring LocationFollowingName(const std::wstring& location, const std::wstring& previousName,
                                   const std::wstring& newName);

// "main" gives "main.CPP"; a name that has a point keeps it as it is.
std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension);

// The text of a new, empty form (one property per line, as the form reader reads them).
std::string EmptyFormText(const std::wstring& path);

// Creates every missing folder of the path; true (its failures are seen when the folder is used).
bool MakePathAux(const std::wstring& folder);
