#include <gtest/gtest.h>

#include <windows.h>

#include "TextBuffer.h"
#include "TextFile.h"

using namespace tintpad;

TEST(TextFile, EncodingsAndLineEndingsSurviveARoundTrip) {
    struct Case { std::string bytes; Encoding encoding; std::wstring lineBreak; };
    const Case cases[] = {
        {"a\r\nb\r\n", Encoding::Ansi, L"\r\n"},
        {"a\nb\n", Encoding::Ansi, L"\n"},
        {"a\rb", Encoding::Ansi, L"\r"},
        {"\xEF\xBB\xBF" "caf\xC3\xA9\r\n", Encoding::Utf8Bom, L"\r\n"},
        {"caf\xC3\xA9\n", Encoding::Utf8, L"\n"},
        {std::string("\xFF\xFE" "a\0\r\0\n\0", 8), Encoding::Utf16Le, L"\r\n"},
    };
    for (const Case& c : cases) {
        FileFormat format;
        const std::wstring text = DecodeText(c.bytes, format);
        EXPECT_EQ(format.encoding, c.encoding);
        EXPECT_EQ(format.lineBreak, c.lineBreak);
        EXPECT_EQ(text.find(L'\r'), std::wstring::npos);
        std::wstring joined;
        for (wchar_t ch : text) joined += ch == L'\n' ? format.lineBreak : std::wstring(1, ch);
        EXPECT_EQ(EncodeText(joined, format), c.bytes);
    }
}

TEST(TextFile, SavingReplacesTheFileWholeAndKeepsABackup) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"tintpad_save.cpp";
    FileFormat format;
    format.lineBreak = L"\n";
    std::wstring error;
    ASSERT_TRUE(SaveTextFile(path, L"old\ntext", format, false, error)) << std::string(error.begin(), error.end());
    ASSERT_TRUE(SaveTextFile(path, L"new\ntext", format, true, error));
    std::wstring text;
    FileFormat read;
    ASSERT_TRUE(LoadTextFile(path, text, read, error));
    EXPECT_EQ(text, L"new\ntext");
    EXPECT_EQ(read.lineBreak, L"\n");
    ASSERT_TRUE(LoadTextFile(path + L".bak", text, read, error));
    EXPECT_EQ(text, L"old\ntext");
    EXPECT_EQ(GetFileAttributesW((path + L".~tp").c_str()), INVALID_FILE_ATTRIBUTES);  // nothing left behind
    // A file that cannot be written leaves the old one as it was.
    HANDLE blocker = CreateFileW((path + L".~tp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_FALSE(SaveTextFile(path, L"lost", format, false, error));
    CloseHandle(blocker);
    ASSERT_TRUE(LoadTextFile(path, text, read, error));
    EXPECT_EQ(text, L"new\ntext");
    EXPECT_FALSE(LoadTextFile(path + L".missing", text, read, error));
    DeleteFileW(path.c_str());
    DeleteFileW((path + L".bak").c_str());
    DeleteFileW((path + L".~tp").c_str());
}
