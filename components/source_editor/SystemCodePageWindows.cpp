// The system code page through Windows' own conversions.
#include <windows.h>

#include "TextCodec.h"

namespace tintpad {
namespace {

class WindowsCodePage final : public CodePage {
public:
    // The number GetACP reports is what DecodeText stores as the file's code page.
    unsigned Id() const override { return GetACP(); }

    std::wstring Decode(std::string_view bytes) const override {
        // Empty input returns at once rather than asking for a zero-length conversion.
        if (bytes.empty()) return L"";
        const int size = static_cast<int>(bytes.size());
        // Asked with no output buffer, the first call returns how many UTF-16 units the bytes
        // make; the second writes that many into a string already sized to the count.
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
        std::wstring text(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), n);
        return text;
    }

    // Appends to bytes. The size query runs first, so a character with no byte in the code page
    // (lossy set) returns false before bytes has grown.
    bool Encode(std::wstring_view text, std::string& bytes) const override {
        if (text.empty()) return true;
        const int size = static_cast<int>(text.size());
        BOOL lossy = FALSE;
        // No best fit: "e" for "é" would be a silent change of the text.
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, nullptr, &lossy);
        if (n <= 0 || lossy) return false;
        const size_t start = bytes.size();
        bytes.resize(start + static_cast<size_t>(n));
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data() + start, n, nullptr, &lossy);
        return !lossy;
    }
};

}  // namespace

const CodePage& SystemCodePage() {
    static const WindowsCodePage codePage;
    return codePage;
}

}  // namespace tintpad
