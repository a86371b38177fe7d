/*
 * Turns file bytes into UTF-8 text and runs the outline builder over it. SourceTextFromBytes looks
 * only at a leading byte-order mark: a UTF-8 mark is stripped, UTF-16 in either byte order is
 * decoded, anything else passes through. ParseCppSource lets the builder fill a fresh outline
 * through its reference and returns it.
 */
#include "CppParser.h"

#include "CppOutlineBuilder.h"

namespace quil::classtree {
namespace {

// Encodes one code point in one to four bytes by range, e.g. U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decoding starts at index 2 to skip the mark, and a trailing odd byte is ignored. A surrogate
// without its partner becomes U+FFFD; after a high surrogate that is not followed by a low one,
// that next unit is read on its own.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2 + 16);
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                u = 0xFFFD;
            }
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        AppendUtf8(out, u);
    }
    return out;
}

}  // namespace

SourceOutline ParseCppSource(std::string_view text) {
    SourceOutline outline;
    OutlineBuilder(text, outline).Run();
    return outline;
}

std::string SourceTextFromBytes(std::string bytes) {
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes.erase(0, 3);
        return bytes;
    }
    if (bytes.size() >= 2) {
        const auto a = static_cast<unsigned char>(bytes[0]);
        const auto b = static_cast<unsigned char>(bytes[1]);
        if (a == 0xFF && b == 0xFE) return Utf16ToUtf8(bytes, false);
        if (a == 0xFE && b == 0xFF) return Utf16ToUtf8(bytes, true);
    }
    return bytes;
}

}  // namespace quil::classtree
