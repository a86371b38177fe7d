// libFuzzer target: any bytes as a file opened in the editor. The text is decoded, put in
// the editor's buffer and taken out again unedited; encoding it must give exactly the
// bytes that were read, with the system's code page and with one that cannot give every
// byte back (the first byte of the input chooses).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "TextBuffer.h"
#include "TextCodec.h"

using namespace tintpad;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// A code page that reads bytes above 0x7F as U+FFFD and writes only ASCII, as a system code
// page that does not round-trip behaves for such bytes.
class AsciiOnlyCodePage final : public CodePage {
public:
    unsigned Id() const override { return 20127; }
    std::wstring Decode(std::string_view bytes) const override {
        std::wstring text;
        for (char c : bytes) text += static_cast<unsigned char>(c) < 0x80 ? static_cast<wchar_t>(c) : L'\xFFFD';
        return text;
    }
    bool Encode(std::wstring_view text, std::string& bytes) const override {
        for (wchar_t c : text) {
            if (static_cast<std::uint32_t>(c) >= 0x80) return false;
            bytes += static_cast<char>(c);
        }
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const AsciiOnlyCodePage asciiOnly;
    const CodePage& codePage = data[0] & 1 ? static_cast<const CodePage&>(asciiOnly) : SystemCodePage();
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    FileFormat format;
    const std::wstring text = DecodeText(bytes, format, codePage);
    TextBuffer buffer;
    buffer.SetText(text);
    const std::wstring unedited = buffer.RawText();
    Check(unedited == text);

    FileFormat written = format;
    std::string encoded;
    Check(EncodeText(unedited, written, encoded, codePage) == EncodeOutcome::Done);
    Check(encoded == bytes);
    Check(written.encoding == format.encoding);

    bool nonAscii = false;
    IsStrictUtf8(bytes, &nonAscii);
    for (std::size_t i = 0; i < text.size();) NextCodePoint(text, i);
    return 0;
}
