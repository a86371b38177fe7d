// The codec: what a file's bytes read as, and that unedited text gives the same bytes back.
#include <gtest/gtest.h>

#include "TextBuffer.h"
#include "TextCodec.h"

using namespace tintpad;

namespace {

// A code page that knows only ASCII, and one whose decoding does not give the bytes back.
class AsciiCodePage final : public CodePage {
public:
    unsigned Id() const override { return 20127; }
    std::wstring Decode(std::string_view bytes) const override {
        std::wstring text;
        for (char c : bytes) text += static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L'?';
        return text;
    }
    bool Encode(std::wstring_view text, std::string& bytes) const override {
        for (wchar_t c : text) {
            if (c >= 0x80) return false;
            bytes += static_cast<char>(c);
        }
        return true;
    }
};

std::string Encoded(const std::wstring& text, FileFormat format, const CodePage& codePage = SystemCodePage()) {
    std::string bytes;
    EXPECT_EQ(EncodeText(text, format, bytes, codePage), EncodeOutcome::Done);
    return bytes;
}

}  // namespace

TEST(TextCodec, UneditedTextGivesBackItsBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
        LineEnd lineEnd;
    };
    const Case cases[] = {
        {"crlf", "a\r\nb\r\n", Encoding::Ansi, LineEnd::CrLf},
        {"lf", "a\nb\n", Encoding::Ansi, LineEnd::Lf},
        {"cr", "a\rb", Encoding::Ansi, LineEnd::Cr},
        {"mixed, a stray CR first", "a\r\r\nb\r\n", Encoding::Ansi, LineEnd::Cr},
        {"empty", "", Encoding::Ansi, LineEnd::CrLf},
        {"utf-8 with bom", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n", Encoding::Utf8Bom, LineEnd::CrLf},
        {"utf-8", "caf\xC3\xA9\n\xF0\x9F\x98\x80", Encoding::Utf8, LineEnd::Lf},
        {"utf-16 le", std::string("\xFF\xFE" "a\0\r\0\n\0", 8), Encoding::Utf16Le, LineEnd::CrLf},
        {"utf-16 le, odd last byte", std::string("\xFF\xFE" "a\0b\0c", 7), Encoding::Utf16Le, LineEnd::CrLf},
        {"utf-16 le, lone surrogate", std::string("\xFF\xFE" "\x00\xD8" "a\0", 6), Encoding::Utf16Le, LineEnd::CrLf},
        {"utf-16 le, pair", std::string("\xFF\xFE" "\x3D\xD8\x00\xDE", 6), Encoding::Utf16Le, LineEnd::CrLf},
        {"utf-16 be", std::string("\xFE\xFF" "\0a\0\n", 6), Encoding::Utf16Be, LineEnd::Lf},
        {"utf-32 le", std::string("\xFF\xFE\0\0" "a\0\0\0" "\x00\xF6\x01\x00", 12), Encoding::Utf32Le, LineEnd::CrLf},
        {"utf-32 be", std::string("\0\0\xFE\xFF" "\0\0\0a", 8), Encoding::Utf32Be, LineEnd::CrLf},
        // Not UTF-8 when read strictly: each must come back as it was, never as U+FFFD.
        {"invalid after a bom", "\xEF\xBB\xBF" "a\xFF", Encoding::Ansi, LineEnd::CrLf},
        {"encoded surrogate", "x\xED\xBB\xA8y", Encoding::Ansi, LineEnd::CrLf},
        {"overlong", "\xC0\x80\xE0\x80\x80", Encoding::Ansi, LineEnd::CrLf},
        {"above U+10FFFF", "\xF4\x90\x80\x80", Encoding::Ansi, LineEnd::CrLf},
        {"cut short", "ab\xE2\x82", Encoding::Ansi, LineEnd::CrLf},
        {"binary", std::string("MZ\x90\0\x03\0\r\r\n\xFF\x00", 11), Encoding::Bytes, LineEnd::Cr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormat format;
        const std::wstring text = DecodeText(c.bytes, format);
        if (c.encoding == Encoding::Ansi) EXPECT_TRUE(format.encoding == Encoding::Ansi || format.encoding == Encoding::Bytes);
        else EXPECT_EQ(format.encoding, c.encoding);
        EXPECT_EQ(format.lineEnd, c.lineEnd);
        EXPECT_EQ(format.binary, c.encoding == Encoding::Bytes);
        EXPECT_EQ(text.find(L'\xFFFD'), std::wstring::npos);
        EXPECT_EQ(Encoded(text, format), c.bytes);
        // Through the text model too: unedited, and edited then undone.
        TextBuffer buffer;
        buffer.SetText(text);
        EXPECT_EQ(Encoded(buffer.RawText(), format), c.bytes);
        buffer.Insert(Position{0, 0}, L"x\ny");
        buffer.Erase(Position{0, 0}, buffer.End());
        while (buffer.Undo(nullptr)) {
        }
        EXPECT_FALSE(buffer.Dirty());
        EXPECT_EQ(Encoded(buffer.RawText(), format), c.bytes);
    }
}

TEST(TextCodec, ACodePageThatCannotGiveTheBytesBackReadsThemOneForOne) {
    const AsciiCodePage ascii;
    FileFormat format;
    const std::wstring text = DecodeText("caf\xE9", format, ascii);
    EXPECT_EQ(format.encoding, Encoding::Bytes);
    EXPECT_EQ(text, L"caf\xE9");
    EXPECT_EQ(Encoded(text, format, ascii), "caf\xE9");
}

TEST(TextCodec, CharactersTheFileCannotHoldAreNeverLostSilently) {
    const AsciiCodePage ascii;
    FileFormat format;
    DecodeText("plain", format, ascii);
    ASSERT_EQ(format.encoding, Encoding::Ansi);
    std::string bytes;
    // The code page has no form for the euro sign: the text is written as UTF-8 instead of "?".
    EXPECT_EQ(EncodeText(L"price \x20AC" L"5", format, bytes, ascii), EncodeOutcome::SwitchedToUtf8);
    EXPECT_EQ(format.encoding, Encoding::Utf8);
    EXPECT_EQ(bytes, "price \xE2\x82\xAC" "5");

    // A file kept byte for byte has no room for them at all: nothing is written.
    FileFormat binary;
    DecodeText(std::string("a\0b", 3), binary);
    EXPECT_EQ(EncodeText(L"a\x20AC", binary, bytes), EncodeOutcome::Unrepresentable);
    EXPECT_EQ(binary.encoding, Encoding::Bytes);
}

TEST(TextCodec, EditsKeepEveryOtherLineItsOwnEnding) {
    TextBuffer buffer;
    buffer.SetText(L"a\r\nb\nc\rd");
    EXPECT_EQ(buffer.DefaultLineEnd(), LineEnd::CrLf);
    // A new line in the middle of "b": the new break takes the first kind, "b"'s own LF
    // stays with the rest of its line.
    buffer.Insert(Position{1, 1}, L"X\nY");
    EXPECT_EQ(buffer.RawText(), L"a\r\nbX\r\nY\nc\rd");
    // Joining "Y" and "c" keeps the ending of the line that was joined.
    buffer.Erase(Position{2, 1}, Position{3, 0});
    EXPECT_EQ(buffer.RawText(), L"a\r\nbX\r\nYc\rd");
    buffer.Undo(nullptr);
    buffer.Undo(nullptr);
    EXPECT_EQ(buffer.RawText(), L"a\r\nb\nc\rd");
    buffer.Redo(nullptr);
    buffer.Redo(nullptr);
    EXPECT_EQ(buffer.RawText(), L"a\r\nbX\r\nYc\rd");
}

TEST(TextCodec, StrictUtf8) {
    struct Case {
        const char* bytes;
        bool valid;
    };
    for (const Case& c : {Case{"plain", true}, Case{"\xC3\xA9", true}, Case{"\xED\x9F\xBF", true},
                          Case{"\xED\xA0\x80", false}, Case{"\xEF\xBF\xBF", true}, Case{"\xF4\x8F\xBF\xBF", true},
                          Case{"\xF4\x90\x80\x80", false}, Case{"\xC1\xBF", false}, Case{"\xE0\x9F\xBF", false},
                          Case{"\xF0\x8F\xBF\xBF", false}, Case{"\xF5\x80\x80\x80", false}, Case{"\x80", false},
                          Case{"\xC3", false}}) {
        bool nonAscii = false;
        EXPECT_EQ(IsStrictUtf8(c.bytes, &nonAscii), c.valid) << c.bytes;
    }
}
