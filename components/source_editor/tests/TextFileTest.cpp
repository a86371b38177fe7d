/*
 * Tests for loading and saving files in the user's temp folder. Saving replaces a file as a whole,
 * can keep the old contents under ".bak", and is expected to leave no ".~tp" file behind. Loading
 * reports failures as readable text, refuses files too large to edit, and must agree field for
 * field with DecodeText run on the same bytes in memory. Each test deletes what it created, and
 * the steps of the save test depend on one another in order.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "TextFile.h"

using namespace tintpad;

namespace {

// GetTempPathW returns the folder with a trailing backslash, so appending the name gives a full
// path.
std::wstring TempFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

}  // namespace

TEST(TextFile, SavingReplacesTheFileWholeAndKeepsABackup) {
    const std::wstring path = TempFile(L"tintpad_save.cpp");
    FileFormat format;
    format.lineEnd = LineEnd::Lf;
    std::wstring error;
    // The first save passes false as the fourth argument and the second passes true, and only then
    // does a ".bak" holding "old\ntext" exist, so that flag asks for the backup; the error is
    // narrowed to bytes only for gtest's message.
    ASSERT_TRUE(SaveTextFile(path, L"old\ntext", format, false, error)) << std::string(error.begin(), error.end());
    ASSERT_TRUE(SaveTextFile(path, L"new\ntext", format, true, error));
    std::wstring text;
    FileFormat read;
    ASSERT_TRUE(LoadTextFile(path, text, read, error));
    EXPECT_EQ(text, L"new\ntext");
    EXPECT_EQ(read.lineEnd, LineEnd::Lf);
    ASSERT_TRUE(LoadTextFile(path + L".bak", text, read, error));
    EXPECT_EQ(text, L"old\ntext");
    EXPECT_EQ(GetFileAttributesW((path + L".~tp").c_str()), INVALID_FILE_ATTRIBUTES);  // nothing left behind
    // A file that cannot be written leaves the old one as it was, and says why.
    HANDLE blocker = CreateFileW((path + L".~tp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // The ".~tp" name is held open with no sharing, so this save must fail, name the cause, and
    // leave "new\ntext" in place, as the reload below checks.
    EXPECT_FALSE(SaveTextFile(path, L"lost", format, false, error));
    EXPECT_NE(error.find(L"in use by another program"), std::wstring::npos) << std::string(error.begin(), error.end());
    CloseHandle(blocker);
    ASSERT_TRUE(LoadTextFile(path, text, read, error));
    EXPECT_EQ(text, L"new\ntext");
    // A path that does not exist yields this exact message, not an empty or system-coded one.
    EXPECT_FALSE(LoadTextFile(path + L".missing", text, read, error));
    EXPECT_EQ(error, L"the file does not exist");
    // ".~tp" is removed too, because the blocker above created it.
    DeleteFileW(path.c_str());
    DeleteFileW((path + L".bak").c_str());
    DeleteFileW((path + L".~tp").c_str());
}

TEST(TextFile, AFileTooLargeToEditIsRefusedNotReadAsEmpty) {
    const std::wstring path = TempFile(L"tintpad_large.txt");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER size;
    // 3 × 1024³ is 3,221,225,472 bytes; the ll suffix keeps the product in 64 bits, where int
    // arithmetic would overflow past 2,147,483,647.
    size.QuadPart = 3ll * 1024 * 1024 * 1024;  // sparse: nothing is written
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    // The output is preset so the test can tell that a refused load leaves it untouched instead of
    // clearing it.
    std::wstring text = L"unchanged", error;
    FileFormat format;
    EXPECT_FALSE(LoadTextFile(path, text, format, error));
    EXPECT_NE(error.find(L"too large"), std::wstring::npos) << std::string(error.begin(), error.end());
    EXPECT_EQ(text, L"unchanged");
    DeleteFileW(path.c_str());
}

TEST(TextFile, TextTheCodePageCannotHoldIsSavedAsUtf8WithANotice) {
    const std::wstring path = TempFile(L"tintpad_cp.txt");
    FileFormat format;  // ANSI, as an empty or plain file reads
    std::wstring error, notice;
    // format starts as ANSI and is passed by reference; the test expects SaveTextFile to change it
    // to UTF-8 and fill the optional notice when the code page cannot hold these two characters.
    ASSERT_TRUE(SaveTextFile(path, L"\x65E5\x672C", format, false, error, &notice));
    EXPECT_EQ(format.encoding, Encoding::Utf8);
    EXPECT_FALSE(notice.empty());
    std::wstring text;
    FileFormat read;
    ASSERT_TRUE(LoadTextFile(path, text, read, error));
    EXPECT_EQ(text, L"\x65E5\x672C");
    DeleteFileW(path.c_str());
}

TEST(TextFile, AFileReadsAsItsBytesDecodeWhereverItStopsBeingPlainAscii) {
    // Plain ASCII is decoded as it is read; what comes after it (in the first block or
    // many blocks on) must still decide the whole file's reading.
    const std::string ascii(200 * 1024 + 7, 'a');
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain", "x\ny\r\n" + ascii},
        {"empty", ""},
        {"utf-8 far in", ascii + "caf\xC3\xA9\r\n"},
        {"utf-8 with bom", "\xEF\xBB\xBF" "caf\xC3\xA9\n" + ascii},
        {"not utf-8 far in", ascii + "\xE9\xFF"},
        {"a nul far in", ascii + std::string("\0z", 2)},
        {"utf-16", std::string("\xFF\xFE" "a\0\r\0\n\0", 8)},
    };
    const std::wstring path = TempFile(L"tintpad_blocks.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // Every case is far smaller than a DWORD can count, so the cast loses nothing.
        WriteFile(file, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &written, nullptr);
        CloseHandle(file);
        std::wstring text, error;
        FileFormat read;
        ASSERT_TRUE(LoadTextFile(path, text, read, error));
        FileFormat decoded;
        // DecodeText over the whole byte string is the reference; any difference between reading
        // the file in pieces and decoding it at once shows up in one of these fields.
        EXPECT_EQ(text, DecodeText(c.bytes, decoded));
        EXPECT_EQ(read.encoding, decoded.encoding);
        EXPECT_EQ(read.codePage, decoded.codePage);
        EXPECT_EQ(read.lineEnd, decoded.lineEnd);
        EXPECT_EQ(read.binary, decoded.binary);
        EXPECT_EQ(read.trailingBytes, decoded.trailingBytes);
    }
    DeleteFileW(path.c_str());
}
