/*
 * Converts text between UTF-8 and UTF-16, decoding one code point at a time with NextCodePoint or
 * AppendUtf8 and re-encoding it in the other form. Malformed input becomes U+FFFD instead of
 * failing, so the output is well formed and text converted once comes back unchanged from a second
 * round trip.
 */
#include "Utf16.h"

namespace quil::database {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at text[i]; i moves past it. Malformed input gives U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // Lead bytes C2 to DF take one continuation byte, E0 to EF take two and F0 to F4 take three.
    // 80 to C1 give -1. F5 to FF land in the two-byte branch and are caught on the next line.
    int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
    if (extra < 0 || (lead >= 0xF5)) return kReplacement;
    // The mask keeps the lead's payload bits (0x1F, 0x0F or 0x07). For example, é = C3 A9 gives
    // 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t point = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // A byte that is not a continuation byte is not consumed, so it is read again as the next
        // lead. A sequence cut off by the end of the text also yields U+FFFD.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kReplacement;
        point = (point << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Two-byte overlong forms are already excluded because leads C0 and C1 are refused.
    const bool overlong = (extra == 2 && point < 0x800) || (extra == 3 && point < 0x10000);
    if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return kReplacement;
    return point;
}

void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Each call to NextCodePoint consumes at least one byte and adds at most one unit per byte
    // consumed, so this reserve is never exceeded.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t point = NextCodePoint(text, i);
        // Worked example: U+1F600 gives 0xF600 after subtracting 0x10000, which becomes the pair
        // D83D DE00.
        if (point >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(point);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // Only a high surrogate followed by a low one forms a pair. An unpaired surrogate of
        // either kind becomes U+FFFD, written as three bytes.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            unit = kReplacement;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

}  // namespace quil::database
