// Where there is no Windows code page (the native build of the portable units), ANSI text
// is Latin-1: every byte is the character of the same number.
#include "TextCodec.h"

namespace tintpad {
namespace {

class Latin1CodePage final : public CodePage {
public:
    unsigned Id() const override { return 28591; }

    std::wstring Decode(std::string_view bytes) const override {
        std::wstring text(bytes.size(), L'\0');
        for (size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        return text;
    }

    bool Encode(std::wstring_view text, std::string& bytes) const override {
        for (wchar_t c : text) {
            if (static_cast<std::make_unsigned_t<wchar_t>>(c) > 0xFF) return false;
            bytes += static_cast<char>(c);
        }
        return true;
    }
};

}  // namespace

const CodePage& SystemCodePage() {
    static const Latin1CodePage codePage;
    return codePage;
}

}  // namespace tintpad
