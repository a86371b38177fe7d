// CFileInfo: what the environment wants to know about one file, with the path in the
// letter case stored on disk, and the formatting of sizes and dates.
#pragma once

#include <windows.h>

#include <string>

class CFileInfo {
public:
    CFileInfo() = default;
    ~CFileInfo();
    CFileInfo(const CFileInfo&) = delete;
    CFileInfo& operator=(const CFileInfo&) = delete;

    // Setting the path resolves it against the current folder and refreshes.
    void SetFullPathName(const std::wstring& path);
    const std::wstring& FullPathName() const { return fullPathName_; }
    void Refresh();

    std::wstring FilePath, FileName, FileExtension, ShortPathName, ShortName, ShortPath, DisplayName, TypeName;
    bool FileExists = false;
    bool PathExists = false;
    DWORD FileSize = 0, FileSizeHigh = 0, CompressedFileSize = 0, CompressedFileSizeHigh = 0;
    double CreationTime = 0, LastAccessTime = 0, ModifyTime = 0;
    DWORD Attributes = 0;
    bool attrReadOnly() const { return Attributes & FILE_ATTRIBUTE_READONLY; }
    bool attrHidden() const { return Attributes & FILE_ATTRIBUTE_HIDDEN; }
    bool attrSystem() const { return Attributes & FILE_ATTRIBUTE_SYSTEM; }
    bool attrArchive() const { return Attributes & FILE_ATTRIBUTE_ARCHIVE; }
    bool attrTemporary() const { return Attributes & FILE_ATTRIBUTE_TEMPORARY; }
    bool attrCompressed() const { return Attributes & FILE_ATTRIBUTE_COMPRESSED; }
    HICON hIcon() const { return icon_; }

    static std::wstring FormatFileSize(unsigned long long bytes);
    static std::wstring FormatFileDate(double date);
    static double FileTimeToDouble(const FILETIME& time, bool toLocal);
    static std::wstring ProperCasePath(const std::wstring& folder);
    static std::wstring TrimNull(const std::wstring& text);

private:
    std::wstring fullPathName_;
    HICON icon_ = nullptr;
};
