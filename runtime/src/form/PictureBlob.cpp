/*
 * Checks picture bytes before they reach the system picture loader. A bitmap (starting "BM") or an
 * icon or cursor directory has its header fields read little-endian, and every size those fields
 * imply is compared against the bytes actually present. IsLoadablePicture picks the check by the
 * leading bytes. Bitmaps, and each image inside an icon, go through ReadDibHeader, which fills a
 * DibLayout with header, colour-table and pixel sizes that the callers add up against the room
 * left. Any other format passes unchecked.
 */
#include "quil/form/PictureBlob.h"

#include <cstring>

namespace quil::form {
namespace {

// Widths above this fail ReadDibHeader; heights may reach twice this, since an icon image's height
// also counts its mask rows.
constexpr std::uint64_t kLargestSide = 32768;  // pixels; no picture of a form comes near

std::uint32_t Word16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8); }

std::uint32_t Word32(const std::uint8_t* p) { return Word16(p) | (Word16(p + 2) << 16); }

std::int32_t Signed32(const std::uint8_t* p) { return static_cast<std::int32_t>(Word32(p)); }

// The absolute value is taken in 64 bits, so INT32_MIN gives 2147483648 instead of overflowing; a
// negative height marks a top-down bitmap.
std::uint64_t Magnitude(std::int32_t value) {
    return value < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value)) : static_cast<std::uint64_t>(value);
}

// Gives the bytes in one pixel row, padded up to a multiple of four: width 3 at 24 bits is 72
// bits, (72 + 31) / 32 = 3 words, so 12 bytes.
std::uint64_t RowBytes(std::uint64_t width, std::uint64_t bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

bool StartsWith(const std::uint8_t* bytes, std::size_t size, const char* prefix, std::size_t length) {
    return size >= length && std::memcmp(bytes, prefix, length) == 0;
}

// What a device-independent bitmap header (at header, with room bytes from there to the
// end of what belongs to it) says it is: its size, the colour table's, and its pixels'.
struct DibLayout {
    std::uint64_t headerSize = 0;
    std::uint64_t tableSize = 0;
    std::uint64_t width = 0, height = 0;  // height as the header holds it, without its sign
    std::uint64_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
};

// Fails on any header it cannot size or that claims more than room. On success headerSize +
// tableSize fit within room, which the callers rely on before adding the pixel bytes.
bool ReadDibHeader(const std::uint8_t* header, std::uint64_t room, DibLayout& dib) {
    if (room < 12) return false;
    dib.headerSize = Word32(header);
    if (dib.headerSize < 12 || dib.headerSize > room) return false;
    std::uint64_t colorsUsed = 0;
    if (dib.headerSize == 12) {  // the OS/2 core header: 16-bit sides, 3-byte colours
        dib.width = Word16(header + 4);
        dib.height = Word16(header + 6);
        dib.bitsPerPixel = Word16(header + 10);
    } else {
        if (dib.headerSize < 40) return false;
        dib.width = Magnitude(Signed32(header + 4));
        dib.height = Magnitude(Signed32(header + 8));
        dib.bitsPerPixel = Word16(header + 14);
        dib.compression = Word32(header + 16);
        colorsUsed = Word32(header + 32);
        if (Signed32(header + 4) <= 0) return false;
    }
    if (dib.width == 0 || dib.height == 0 || dib.width > kLargestSide || dib.height > 2 * kLargestSide) return false;
    switch (dib.bitsPerPixel) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    case 0: if (dib.compression == 4 || dib.compression == 5) break; [[fallthrough]];  // JPEG or PNG inside
    default: return false;
    }
    const std::uint64_t entrySize = dib.headerSize == 12 ? 3 : 4;
    // Up to 8 bits a palette is required, and 0 colours used means the full 2^bits: 8 bits with 0
    // used gives 256 × 4 = 1024 bytes.
    if (dib.bitsPerPixel <= 8 && dib.bitsPerPixel > 0) {
        const std::uint64_t most = std::uint64_t{1} << dib.bitsPerPixel;
        if (colorsUsed > most) return false;
        dib.tableSize = (colorsUsed ? colorsUsed : most) * entrySize;
    } else {
        if (colorsUsed > 256) return false;
        dib.tableSize = colorsUsed * entrySize;
        if (dib.compression == 3 && dib.headerSize == 40) dib.tableSize += 12;  // the three masks
    }
    return dib.headerSize + dib.tableSize <= room;
}

bool IsUncompressed(const DibLayout& dib) { return dib.compression == 0 || dib.compression == 3; }

bool IsLoadableBitmap(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::uint64_t kFileHeader = 14;
    if (size < kFileHeader) return false;
    DibLayout dib;
    if (!ReadDibHeader(bytes + kFileHeader, size - kFileHeader, dib)) return false;
    const std::uint64_t bitsAt = Word32(bytes + 10);
    if (bitsAt < kFileHeader + dib.headerSize || bitsAt > size) return false;
    const std::uint64_t room = size - bitsAt;
    // Uncompressed data must hold every row: 100×50 at 8 bits needs RowBytes 100 × 50 rows = 5000
    // bytes from bitsAt.
    if (IsUncompressed(dib)) return RowBytes(dib.width, dib.bitsPerPixel) * dib.height <= room;
    const std::uint64_t imageSize = Word32(bytes + kFileHeader + 20);
    return imageSize <= room;
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";

bool IsLoadableIconImage(const std::uint8_t* image, std::uint64_t size) {
    if (StartsWith(image, static_cast<std::size_t>(size), kPngSignature, 8)) return true;
    DibLayout dib;
    if (!ReadDibHeader(image, size, dib) || !IsUncompressed(dib)) return false;
    // The height counts the colour image and the mask below it.
    const std::uint64_t rows = dib.height / 2 ? dib.height / 2 : 1;
    const std::uint64_t pixels = RowBytes(dib.width, dib.bitsPerPixel) * rows;
    const std::uint64_t mask = RowBytes(dib.width, 1) * rows;
    // For example, 32×32 at 32 bits needs at least 40 header + 0 table + 128 × 32 colour + 4 × 32
    // mask = 4264 bytes.
    return dib.headerSize + dib.tableSize + pixels + mask <= size;
}

bool IsLoadableIcon(const std::uint8_t* bytes, std::size_t size) {
    constexpr std::uint64_t kDirectory = 6, kEntry = 16;
    if (size < kDirectory) return false;
    const std::uint64_t count = Word16(bytes + 4);
    if (count == 0 || kDirectory + kEntry * count > size) return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes + kDirectory + kEntry * i;
        const std::uint64_t imageSize = Word32(entry + 8);
        const std::uint64_t imageAt = Word32(entry + 12);
        // Each image must start after the directory and end within the buffer; comparing with size
        // - imageAt avoids overflow in imageAt + imageSize.
        if (imageAt < kDirectory + kEntry * count || imageAt > size || imageSize > size - imageAt) return false;
        if (!IsLoadableIconImage(bytes + imageAt, imageSize)) return false;
    }
    return true;
}

}  // namespace

bool IsLoadablePicture(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes) return false;
    if (StartsWith(bytes, size, "BM", 2)) return IsLoadableBitmap(bytes, size);
    if (StartsWith(bytes, size, "\0\0\1\0", 4) || StartsWith(bytes, size, "\0\0\2\0", 4)) return IsLoadableIcon(bytes, size);
    return true;
}

}  // namespace quil::form
