/*
 * Tests CFileInfo: size text with three significant digits, wildcard paths that must not resolve
 * to a matching file, TrimNull, ProperCasePath, and SetFullPathName filling in details of an
 * existing file. ProperCasePath returns a path in the casing found on disk, or an empty string
 * when any part is missing or holds a wildcard. Each test creates its own folders under the temp
 * path and removes them at the end.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "base/FileInfo.h"

TEST(FileInfo, FormatsSizes) {
    struct Case { unsigned long long bytes; const wchar_t* expected; };
    // Under 1024 bytes only the count is shown, with thousands separators. From 1024 up, the
    // scaled value has three significant digits and the exact count follows in brackets: 1536 /
    // 1024 = 1.50KB, 10240 gives 10.0KB and 102400 gives 100KB. 1073741824 * 3 / 2 = 1,610,612,736
    // gives 1.50GB.
    const Case cases[] = {
        {0, L"0 bytes"},
        {1023, L"1,023 bytes"},
        {1024, L"1.00KB (1,024 bytes)"},
        {1536, L"1.50KB (1,536 bytes)"},
        {10240, L"10.0KB (10,240 bytes)"},
        {102400, L"100KB (102,400 bytes)"},
        {1048576, L"1.00MB (1,048,576 bytes)"},
        {10485760, L"10.0MB (10,485,760 bytes)"},
        {104857600, L"100MB (104,857,600 bytes)"},
        {1073741824ULL * 3 / 2, L"1.50GB (1,610,612,736 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(CFileInfo::FormatFileSize(c.bytes), c.expected) << c.bytes;
}

TEST(FileInfo, WildcardsInAPathNameNoFile) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"QuilWild";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\Sub").c_str(), nullptr);
    const std::wstring file = folder + L"\\Sub\\abc.txt";
    HANDLE created = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    // Each pattern would match abc.txt if it were expanded. The info must report no file and keep
    // the wildcard in FullPathName rather than settle on the match.
    for (const std::wstring& wild : {folder + L"\\Sub\\ab?.txt", folder + L"\\Sub\\*.txt", folder + L"\\S*\\abc.txt"}) {
        CFileInfo info;
        info.SetFullPathName(wild);
        EXPECT_FALSE(info.FileExists) << info.FullPathName();
        EXPECT_NE(info.FullPathName().find_first_of(L"*?"), std::wstring::npos) << "resolved to another file";
    }
    EXPECT_EQ(CFileInfo::ProperCasePath(folder + L"\\S?b"), L"");
    CFileInfo real;
    real.SetFullPathName(file);
    EXPECT_TRUE(real.FileExists);
    DeleteFileW(file.c_str());
    RemoveDirectoryW((folder + L"\\Sub").c_str());
    RemoveDirectoryW(folder.c_str());
}

TEST(FileInfo, TrimNullAndProperCase) {
    // TrimNull cuts at the first null and then trims spaces. The explicit lengths 9 and 5 keep the
    // embedded nulls inside the wstring.
    EXPECT_EQ(CFileInfo::TrimNull(std::wstring(L"name\0junk", 9)), L"name");
    EXPECT_EQ(CFileInfo::TrimNull(std::wstring(L"\0junk", 5)), L"");
    EXPECT_EQ(CFileInfo::TrimNull(L"  padded  "), L"padded");

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The temp path ends in a backslash, but the result does not, which is why later paths add
    // their own "\\" to base.
    std::wstring base = CFileInfo::ProperCasePath(temp);
    ASSERT_FALSE(base.empty());
    CreateDirectoryW((base + L"\\QuilCase").c_str(), nullptr);
    CreateDirectoryW((base + L"\\QuilCase\\Inner").c_str(), nullptr);
    struct Case { std::wstring input; std::wstring expected; };
    // The drive letter is upper-cased, a bare root keeps its backslash, a UNC path comes back
    // unchanged, a trailing separator is dropped, and a missing folder gives an empty string.
    const Case cases[] = {
        {L"c:\\", L"C:\\"},
        {L"c:", L"C:"},
        {L"\\\\server\\share", L"\\\\server\\share"},
        {base + L"\\quilcase\\INNER\\", base + L"\\QuilCase\\Inner"},
        {base + L"\\quilcase\\missing", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(CFileInfo::ProperCasePath(c.input), c.expected);

    const std::wstring file = base + L"\\QuilCase\\Inner\\Data.Txt";
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(handle, "hello", 5, &written, nullptr);
    CloseHandle(handle);
    CFileInfo info;
    // The lower-case input resolves to the casing on disk, and FileName and FileExtension take
    // that casing too. FileSize 5 is the five bytes written above.
    info.SetFullPathName(base + L"\\quilcase\\inner\\data.txt");  // typed in lower case
    EXPECT_TRUE(info.FileExists);
    EXPECT_EQ(info.FullPathName(), file);
    EXPECT_EQ(info.FileName, L"Data.Txt");
    EXPECT_EQ(info.FileExtension, L"Txt");
    EXPECT_EQ(info.FileSize, 5u);
    EXPECT_GT(info.ModifyTime, 40000.0);
    EXPECT_FALSE(info.TypeName.empty());

    // A missing file leaves everything but FileExists as it was.
    info.SetFullPathName(base + L"\\QuilCase\\nothing.cpp");
    // A missing file only clears FileExists; FileName still holds Data.Txt from the previous call.
    EXPECT_FALSE(info.FileExists);
    EXPECT_EQ(info.FileName, L"Data.Txt");
    DeleteFileW(file.c_str());
    RemoveDirectoryW((base + L"\\QuilCase\\Inner").c_str());
    RemoveDirectoryW((base + L"\\QuilCase").c_str());
}
