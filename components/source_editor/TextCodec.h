// Decoding file bytes into the editor's text and back. Portable (no Windows calls): the
// system code page is reached through a converter that each platform provides.
//
// The rule that matters: text the user has not edited encodes back to exactly the bytes
// that were read. Every decoding chosen here is one whose encoding gives the bytes back;
// where the code page cannot promise that, the bytes are taken one for one.
#pragma once

#include <string>
#include <string_view>

#include "LineEnd.h"

namespace tintpad {

enum class Encoding {
    Ansi,     // the system code page
    Utf8,     // without a byte-order mark
    Utf8Bom,
    Utf16Le,  // each with its byte-order mark
    Utf16Be,
    Utf32Le,
    Utf32Be,
    Bytes,    // one character per byte (U+0000..U+00FF): binary files and text the code page cannot round-trip
};

struct FileFormat {
    Encoding encoding = Encoding::Ansi;
    unsigned codePage = 0;            // for Ansi: the code page the text was read with
    LineEnd lineEnd = LineEnd::CrLf;  // what new lines end with: the first kind found
    std::string trailingBytes;        // bytes after the last whole UTF-16/32 unit, written back as they were
    bool binary = false;              // the bytes hold NULs: not a text file
};

// The system's single-byte (or multi-byte) code page.
class CodePage {
public:
    virtual ~CodePage() = default;
    virtual unsigned Id() const = 0;
    virtual std::wstring Decode(std::string_view bytes) const = 0;
    // False when a character has no form in the code page (nothing is replaced by "?").
    virtual bool Encode(std::wstring_view text, std::string& bytes) const = 0;
};
const CodePage& SystemCodePage();

// Text as read, line endings included as they stand in the file.
std::wstring DecodeText(std::string_view bytes, FileFormat& format, const CodePage& codePage = SystemCodePage());

// Plain ASCII without NULs reads the same in every code page, and most files of source
// code are nothing else: such bytes can be decoded a block at a time as they are read,
// with no copy of the whole file kept. DecodeText decides for anything else.
bool IsPlainAscii(std::string_view bytes);
void AppendPlainAscii(std::string_view bytes, std::wstring& text);
// The format DecodeText gives a text that was plain ASCII throughout.
FileFormat PlainAsciiFormat(std::wstring_view text, const CodePage& codePage = SystemCodePage());

enum class EncodeOutcome {
    Done,
    SwitchedToUtf8,  // the code page cannot hold every character: written as UTF-8 (format changed)
    Unrepresentable, // a byte-for-byte file cannot hold a character above U+00FF: nothing written
};
EncodeOutcome EncodeText(std::wstring_view text, FileFormat& format, std::string& bytes,
                         const CodePage& codePage = SystemCodePage());

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF); nonAscii tells whether any byte is above 0x7F.
bool IsStrictUtf8(std::string_view bytes, bool* nonAscii);

// Characters of a wide string as Unicode code points, whatever the size of wchar_t (lone
// surrogates come through as themselves).
char32_t NextCodePoint(std::wstring_view text, size_t& i);
void AppendCodePoint(std::wstring& text, char32_t c);

}  // namespace tintpad
