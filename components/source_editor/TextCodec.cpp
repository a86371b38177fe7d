/*
 * Works out a file's encoding from its bytes and converts between those bytes and wide text in
 * both directions. DecodeText tries a fixed order: byte-order marks, a NUL byte (binary), plain
 * ASCII, UTF-8 with a mark, strict UTF-8 and then the code page. It records the choice and the
 * first line ending in a FileFormat, which EncodeText later reads to write the bytes back, adding
 * any trailing bytes. Code-page text that does not round-trip is kept byte for byte, and on save,
 * text the code page cannot hold switches the format to UTF-8. Wide text is UTF-16 or UTF-32
 * depending on the size of wchar_t.
 */
#include "TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tintpad {
namespace {

// Uses memcmp, so prefixes holding NUL bytes, such as the UTF-32 marks, compare in full.
bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

unsigned char Byte(std::string_view bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

// Source files are mostly ASCII: the loops below look at eight bytes at a time where they
// can and at single bytes only around the others.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// memcpy reads eight bytes from any address without needing an aligned load. The tests below treat
// every byte alike, so the byte order inside the word does not matter.
std::uint64_t Word(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Nonzero when a byte of the word is zero (exact as a whole, not per byte).
constexpr std::uint64_t ZeroByteIn(std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; }

struct ByteKinds {
    bool nul = false;
    bool nonAscii = false;
};

// ORs every word together for the high bits, and every zero-byte test result together for NULs. A
// tail shorter than eight bytes is read byte by byte, so 11 bytes are one word and three single
// bytes.
ByteKinds KindsOf(std::string_view bytes) {
    ByteKinds kinds;
    std::uint64_t high = 0, zero = 0;
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t word = Word(bytes.data() + i);
        high |= word;
        zero |= ZeroByteIn(word);
    }
    for (; i < bytes.size(); ++i) {
        high |= Byte(bytes, i);
        zero |= Byte(bytes, i) == 0;
    }
    kinds.nul = zero != 0;
    kinds.nonAscii = (high & kHighBits) != 0;
    return kinds;
}

// Characters go into the string a block at a time from a small buffer: sizing the string
// to the text first would fill megabytes with zeros only to overwrite them. Flush ends.
class WideWriter {
public:
    // The byte count is enough for UTF-8 and single-byte text, since every character takes at
    // least as many bytes as it makes wide units (four bytes make two UTF-16 units).
    WideWriter(std::wstring& text, size_t expected) : text_(text) { text_.reserve(expected); }
    void Put(wchar_t c) {
        if (used_ == kBlock) Flush();
        block_[used_++] = c;
    }
    // Where wchar_t is 16 bits, a code point above 0xFFFF becomes a surrogate pair: 0x1F600 gives
    // 0xD83D, then 0xDE00.
    void PutCodePoint(char32_t c) {
        if (sizeof(wchar_t) == 2 && c > 0xFFFF) {
            Put(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            Put(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            Put(static_cast<wchar_t>(c));
        }
    }
    // Each byte as the character of the same number.
    void PutBytes(std::string_view bytes) {
        for (size_t i = 0; i < bytes.size();) {
            if (used_ == kBlock) Flush();
            // Copies as much as fits in the block, flushing when the block is full.
            const size_t count = std::min(kBlock - used_, bytes.size() - i);
            const auto* from = reinterpret_cast<const unsigned char*>(bytes.data() + i);
            wchar_t* to = block_ + used_;
            for (size_t k = 0; k < count; ++k) to[k] = static_cast<wchar_t>(from[k]);
            used_ += count;
            i += count;
        }
    }
    void Flush() {
        text_.append(block_, used_);
        used_ = 0;
    }

private:
    // The block lives inside the object, so a WideWriter on the stack takes 8 or 16 KB, depending
    // on the size of wchar_t.
    static constexpr size_t kBlock = 4096;
    std::wstring& text_;
    wchar_t block_[kBlock];
    size_t used_ = 0;
};

std::wstring DecodeUtf8(std::string_view bytes) {
    std::wstring text;
    WideWriter out(text, bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = Byte(bytes, i);
        if (c < 0x80) {
            // The byte at i is already known to be ASCII. The run then grows eight bytes at a time
            // while no high bit is set, and byte by byte to its end.
            size_t end = i + 1;
            while (end + 8 <= bytes.size() && (Word(bytes.data() + end) & kHighBits) == 0) end += 8;
            while (end < bytes.size() && Byte(bytes, end) < 0x80) ++end;
            out.PutBytes(bytes.substr(i, end - i));
            i = end;
            continue;
        }
        // Only called on text IsStrictUtf8 accepted.
        const int follow = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        // The mask keeps the lead byte's payload bits (0x1F, 0x0F or 0x07). Example E2 82 AC: 0xE2
        // & 0x0F = 2, then (2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
        char32_t value = c & (0x3F >> follow);
        for (int k = 1; k <= follow; ++k) value = (value << 6) | (Byte(bytes, i + static_cast<size_t>(k)) & 0x3F);
        out.PutCodePoint(value);
        i += static_cast<size_t>(follow) + 1;
    }
    out.Flush();
    return text;
}

void EncodeUtf8(std::wstring_view text, std::string& bytes) {
    // Reserves one byte per unit, the least the text can take.
    bytes.reserve(bytes.size() + text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | (c >> 6));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (c >> 18));
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

// UTF-16 and UTF-32 units in either byte order. Bytes that make no whole unit are kept
// aside and written back after the text.
std::wstring DecodeUnits(std::string_view bytes, size_t unitSize, bool bigEndian, std::string& trailing) {
    // Rounds down to whole units: 7 bytes of UTF-16 decode 6 bytes and keep 1 in trailing.
    const size_t whole = bytes.size() / unitSize * unitSize;
    trailing.assign(bytes.substr(whole));
    std::wstring text;
    text.reserve(whole / unitSize);
    for (size_t i = 0; i < whole; i += unitSize) {
        char32_t unit = 0;
        for (size_t k = 0; k < unitSize; ++k) {
            // Builds the unit most significant byte first, walking the bytes forward for
            // big-endian and backward for little-endian.
            const size_t at = bigEndian ? i + k : i + unitSize - 1 - k;
            unit = (unit << 8) | Byte(bytes, at);
        }
        // i + 2 < whole checks that a next unit exists; a high surrogate with no low one after it
        // is kept as it is.
        if (unitSize == 2 && sizeof(wchar_t) == 4 && unit >= 0xD800 && unit <= 0xDBFF && i + 2 < whole) {
            // A surrogate pair becomes one character where wchar_t holds whole code points.
            const size_t at = i + 2;
            const char32_t low = bigEndian ? (Byte(bytes, at) << 8 | Byte(bytes, at + 1)) : (Byte(bytes, at + 1) << 8 | Byte(bytes, at));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                text += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Where wchar_t is 16 bits, a UTF-32 unit above 0xFFFF becomes a surrogate pair.
        if (unitSize == 4 && sizeof(wchar_t) == 2 && unit > 0xFFFF) {
            AppendCodePoint(text, unit);
            continue;
        }
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

void PutUnit(std::string& bytes, char32_t unit, size_t unitSize, bool bigEndian) {
    for (size_t k = 0; k < unitSize; ++k) {
        // Little-endian writes the low byte first: 0x20AC as two bytes is AC 20, and 20 AC in
        // big-endian.
        const size_t shift = bigEndian ? 8 * (unitSize - 1 - k) : 8 * k;
        bytes += static_cast<char>((unit >> shift) & 0xFF);
    }
}

void EncodeUnits(std::wstring_view text, size_t unitSize, bool bigEndian, std::string& bytes) {
    bytes.reserve(bytes.size() + text.size() * unitSize);
    for (size_t i = 0; i < text.size();) {
        if (unitSize == 2 && sizeof(wchar_t) == 2) {
            // Unit for unit, so lone surrogates read from the file go back unchanged.
            PutUnit(bytes, static_cast<char16_t>(text[i++]), 2, bigEndian);
            continue;
        }
        // Otherwise the text goes out as whole code points: UTF-32 writes each as one unit, and
        // UTF-16 from a 32-bit wchar_t splits those above 0xFFFF into a pair.
        const char32_t c = NextCodePoint(text, i);
        if (unitSize == 2 && c > 0xFFFF) {
            PutUnit(bytes, 0xD800 + ((c - 0x10000) >> 10), 2, bigEndian);
            PutUnit(bytes, 0xDC00 + ((c - 0x10000) & 0x3FF), 2, bigEndian);
        } else {
            PutUnit(bytes, c, unitSize, bigEndian);
        }
    }
}

// Every byte from 0 to 255 becomes one character of the same number, so EncodeBytes gives the
// bytes back.
std::wstring DecodeBytes(std::string_view bytes) {
    std::wstring text;
    WideWriter out(text, bytes.size());
    out.PutBytes(bytes);
    out.Flush();
    return text;
}

bool EncodeBytes(std::wstring_view text, std::string& bytes) {
    bytes.reserve(bytes.size() + text.size());
    // Fails at the first character above 0xFF and leaves what it wrote so far in bytes, which
    // EncodeText clears.
    for (wchar_t c : text) {
        if (static_cast<std::make_unsigned_t<wchar_t>>(c) > 0xFF) return false;
        bytes += static_cast<char>(c);
    }
    return true;
}

// Text with no break defaults to CrLf, and a CR as the last character counts as Cr.
LineEnd FirstLineEnd(std::wstring_view text) {
    const size_t at = text.find_first_of(L"\r\n");
    if (at == std::wstring_view::npos) return LineEnd::CrLf;
    if (text[at] == L'\n') return LineEnd::Lf;
    return at + 1 < text.size() && text[at + 1] == L'\n' ? LineEnd::CrLf : LineEnd::Cr;
}

}  // namespace

// ASCII here means no NUL and no byte at or above 0x80.
bool IsPlainAscii(std::string_view bytes) {
    const ByteKinds kinds = KindsOf(bytes);
    return !kinds.nul && !kinds.nonAscii;
}

// DecodeText calls it only after KindsOf found no high bit, so each byte becomes the character of
// the same number.
void AppendPlainAscii(std::string_view bytes, std::wstring& text) {
    const size_t start = text.size();
    text.resize(start + bytes.size());
    wchar_t* to = text.data() + start;
    for (const char c : bytes) *to++ = static_cast<wchar_t>(c);
}

// Plain ASCII is filed as Ansi under the code page's number.
FileFormat PlainAsciiFormat(std::wstring_view text, const CodePage& codePage) {
    FileFormat format;
    format.encoding = Encoding::Ansi;
    format.codePage = codePage.Id();
    format.lineEnd = FirstLineEnd(text);
    return format;
}

// Advances i past one unit, or past two where wchar_t is 16 bits and a high surrogate is followed
// by a low one; an unpaired surrogate comes back as it is. Example: D83D DE00 gives 0x1F600.
char32_t NextCodePoint(std::wstring_view text, size_t& i) {
    const char32_t c = static_cast<std::make_unsigned_t<wchar_t>>(text[i++]);
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0xD800 && c <= 0xDBFF && i < text.size()) {
            const char32_t low = static_cast<char16_t>(text[i]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                ++i;
                return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
        }
    }
    return c;
}

void AppendCodePoint(std::wstring& text, char32_t c) {
    if (sizeof(wchar_t) == 2 && c > 0xFFFF) {
        text += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        text += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        text += static_cast<wchar_t>(c);
    }
}

// Accepts only shortest forms up to U+10FFFF, with no surrogates. Leads 80 to C1 and F5 to FF
// fail, and the byte after E0, ED, F0 or F4 has a narrower range. *nonAscii tells whether any lead
// at or above 0x80 was reached.
bool IsStrictUtf8(std::string_view bytes, bool* nonAscii) {
    *nonAscii = false;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char c = Byte(bytes, i);
        if (c < 0x80) {
            ++i;
            while (i + 8 <= bytes.size() && (Word(bytes.data() + i) & kHighBits) == 0) i += 8;
            continue;
        }
        *nonAscii = true;
        int follow = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            if (c == 0xE0) low = 0xA0;        // overlong
            else if (c == 0xED) high = 0x9F;  // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0) low = 0x90;        // overlong
            else if (c == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return false;
        }
        // Needs follow bytes after the lead: with 5 bytes, a three-byte lead at index 3 fails,
        // because only indexes 3 and 4 exist.
        if (bytes.size() - i <= static_cast<size_t>(follow)) return false;
        const unsigned char second = Byte(bytes, i + 1);
        if (second < low || second > high) return false;
        // The later bytes need only the 10xxxxxx form.
        for (int k = 2; k <= follow; ++k)
            if ((Byte(bytes, i + static_cast<size_t>(k)) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(follow) + 1;
    }
    return true;
}

std::wstring DecodeText(std::string_view bytes, FileFormat& format, const CodePage& codePage) {
    format = FileFormat{};
    std::wstring text;
    bool nonAscii = false;
    // Byte-order marks first: UTF-32 LE's begins with UTF-16 LE's.
    if (StartsWith(bytes, std::string_view("\xFF\xFE\0\0", 4))) {
        format.encoding = Encoding::Utf32Le;
        text = DecodeUnits(bytes.substr(4), 4, false, format.trailingBytes);
    } else if (StartsWith(bytes, std::string_view("\0\0\xFE\xFF", 4))) {
        format.encoding = Encoding::Utf32Be;
        text = DecodeUnits(bytes.substr(4), 4, true, format.trailingBytes);
    } else if (StartsWith(bytes, "\xFF\xFE")) {
        format.encoding = Encoding::Utf16Le;
        text = DecodeUnits(bytes.substr(2), 2, false, format.trailingBytes);
    } else if (StartsWith(bytes, "\xFE\xFF")) {
        format.encoding = Encoding::Utf16Be;
        text = DecodeUnits(bytes.substr(2), 2, true, format.trailingBytes);
    } else if (const ByteKinds kinds = KindsOf(bytes); kinds.nul) {
        format.encoding = Encoding::Bytes;
        format.binary = true;
        text = DecodeBytes(bytes);
    } else if (!kinds.nonAscii) {
        // Plain ASCII returns early, and PlainAsciiFormat sets the whole format, including its
        // line ending.
        AppendPlainAscii(bytes, text);
        format = PlainAsciiFormat(text, codePage);
        return text;
    } else if (StartsWith(bytes, "\xEF\xBB\xBF") && IsStrictUtf8(bytes.substr(3), &nonAscii)) {
        format.encoding = Encoding::Utf8Bom;
        text = DecodeUtf8(bytes.substr(3));
    } else if (IsStrictUtf8(bytes, &nonAscii)) {
        format.encoding = Encoding::Utf8;
        text = DecodeUtf8(bytes);
    } else {
        format.encoding = Encoding::Ansi;
        format.codePage = codePage.Id();
        text = codePage.Decode(bytes);
        // Decodes, encodes back and compares; any byte the round trip does not reproduce sends the
        // whole file to Bytes.
        std::string back;
        if (!codePage.Encode(text, back) || back != bytes) {
            // The code page would not give these bytes back: keep them one for one.
            format.encoding = Encoding::Bytes;
            format.codePage = 0;
            text = DecodeBytes(bytes);
        }
    }
    format.lineEnd = FirstLineEnd(text);
    return text;
}

EncodeOutcome EncodeText(std::wstring_view text, FileFormat& format, std::string& bytes, const CodePage& codePage) {
    // Each case starts from empty bytes and writes its byte-order mark, if any, before the text;
    // the UTF-32 marks are assigned with a length because they hold NULs.
    bytes.clear();
    switch (format.encoding) {
    case Encoding::Utf8Bom:
        bytes = "\xEF\xBB\xBF";
        EncodeUtf8(text, bytes);
        break;
    case Encoding::Utf8: EncodeUtf8(text, bytes); break;
    case Encoding::Utf16Le:
        bytes = "\xFF\xFE";
        EncodeUnits(text, 2, false, bytes);
        break;
    case Encoding::Utf16Be:
        bytes = "\xFE\xFF";
        EncodeUnits(text, 2, true, bytes);
        break;
    case Encoding::Utf32Le:
        bytes.assign("\xFF\xFE\0\0", 4);
        EncodeUnits(text, 4, false, bytes);
        break;
    case Encoding::Utf32Be:
        bytes.assign("\0\0\xFE\xFF", 4);
        EncodeUnits(text, 4, true, bytes);
        break;
    case Encoding::Bytes:
        // Unrepresentable leaves bytes empty and the format unchanged.
        if (!EncodeBytes(text, bytes)) {
            bytes.clear();
            return EncodeOutcome::Unrepresentable;
        }
        break;
    case Encoding::Ansi:
        // When the code page cannot hold the text, format itself switches to UTF-8 without a mark,
        // so the caller's later saves use UTF-8 too.
        if (!codePage.Encode(text, bytes)) {
            bytes.clear();
            format.encoding = Encoding::Utf8;
            format.codePage = 0;
            EncodeUtf8(text, bytes);
            return EncodeOutcome::SwitchedToUtf8;
        }
        break;
    }
    // trailingBytes goes after the text only on the Done paths; the two fallbacks return before
    // reaching it.
    bytes += format.trailingBytes;
    return EncodeOutcome::Done;
}

}  // namespace tintpad
