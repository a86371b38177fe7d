// Pictures of the blob table checked before the system's loader sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "quil/form/PictureBlob.h"

namespace {

// Writes the low 16 bits of value, little-endian, at offset at; higher bits are dropped.
void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Two Put16 calls, low half first, give four little-endian bytes: 54 becomes 0x36, 0, 0, 0.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// A device-independent bitmap header (40 bytes) of width x height at bits per pixel.
std::string DibHeader(std::int32_t width, std::int32_t height, int bitsPerPixel) {
    // Size 40 goes at offset 0, width at 4, height at 8, one plane at 12 and bits per pixel at 14.
    // Every later field stays zero, the colour count at 32 among them.
    std::string header(40, '\0');
    Put32(header, 0, 40);
    Put32(header, 4, static_cast<std::uint32_t>(width));
    Put32(header, 8, static_cast<std::uint32_t>(height));
    Put16(header, 12, 1);
    Put16(header, 14, static_cast<std::uint32_t>(bitsPerPixel));
    return header;
}

// A 4 x 2 bitmap file of 24-bit pixels: 14 + 40 + 2 rows of 12 bytes.
std::string Bitmap() {
    // The 14-byte file header: "BM", the file size at 2 and the pixel offset at 10.
    std::string file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    file += DibHeader(4, 2, 24);
    // Two rows of 4 pixels of 3 bytes make 12 bytes each, with no padding needed, so 24 in all.
    file += std::string(24, '\x7F');
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    // Pixels start at 54 = 14 + 40, right after both headers.
    Put32(file, 10, 54);
    return file;
}

// An icon directory with one 16 x 16 image of 32-bit pixels and its mask.
std::string Icon() {
    // A 6-byte directory and one 16-byte entry, with type 1 at offset 2 and a count of 1 at offset
    // 4.
    std::string icon(6 + 16, '\0');
    Put16(icon, 2, 1);
    Put16(icon, 4, 1);
    icon[6] = 16;
    icon[7] = 16;
    // The header's height of 32 is twice the 16 rows, covering the colour pixels and the mask.
    // That is 1024 bytes of pixels plus 16 mask rows of 4 bytes, 1128 bytes with the header.
    std::string image = DibHeader(16, 32, 32) + std::string(16 * 16 * 4, '\x40') + std::string(16 * 4, '\0');
    Put32(icon, 6 + 8, static_cast<std::uint32_t>(image.size()));
    // The image starts at 22, just past the directory.
    Put32(icon, 6 + 12, 22);
    return icon + image;
}

template <typename Change>
std::string Changed(std::string bytes, Change change) {
    change(bytes);
    return bytes;
}

bool Loadable(const std::string& bytes) {
    return quil::form::IsLoadablePicture(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

TEST(PictureBlob, WellFormedPicturesPass) {
    EXPECT_TRUE(Loadable(Bitmap()));
    EXPECT_TRUE(Loadable(Icon()));
    // A negative height of -2 marks rows stored top-down.
    EXPECT_TRUE(Loadable(Changed(Bitmap(), [](std::string& b) { Put32(b, 14 + 8, static_cast<std::uint32_t>(-2)); })))
        << "a top-down bitmap";
    EXPECT_TRUE(Loadable(Changed(Icon(), [](std::string& b) { b[2] = 2; }))) << "a cursor";
    std::string pngIcon(6 + 16, '\0');
    Put16(pngIcon, 2, 1);
    Put16(pngIcon, 4, 1);
    // An entry of 8 bytes at 22 that holds only the PNG signature.
    Put32(pngIcon, 6 + 8, 8);
    Put32(pngIcon, 6 + 12, 22);
    EXPECT_TRUE(Loadable(pngIcon + "\x89PNG\r\n\x1A\n")) << "the PNG decoder checks its own data";
    EXPECT_TRUE(Loadable("GIF89a")) << "other formats are the loader's to refuse";
}

TEST(PictureBlob, HeadersThatClaimMoreThanTheBlobHoldsAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks one field of a well-formed picture, or cuts the picture short.
    const Case cases[] = {
        {"icon image at offset 0xFFFFFFFF", Changed(Icon(), [](std::string& b) { Put32(b, 6 + 12, 0xFFFFFFFF); })},
        {"icon image inside the directory", Changed(Icon(), [](std::string& b) { Put32(b, 6 + 12, 6); })},
        {"icon image larger than the blob", Changed(Icon(), [](std::string& b) { Put32(b, 6 + 8, 0xFFFFFFF0); })},
        {"icon cut short", Icon().substr(0, Icon().size() - 1)},
        {"icon directory of no images", Changed(Icon(), [](std::string& b) { Put16(b, 4, 0); })},
        {"icon directory of more entries than bytes", Changed(Icon(), [](std::string& b) { Put16(b, 4, 0xFFFF); })},
        {"icon image header larger than the image", Changed(Icon(), [](std::string& b) { Put32(b, 22, 0x7FFFFFFF); })},
        {"icon image wider than its pixels", Changed(Icon(), [](std::string& b) { Put32(b, 22 + 4, 4096); })},
        {"icon directory alone", std::string("\0\0\1\0", 4)},
        {"bitmap bits beyond the blob", Changed(Bitmap(), [](std::string& b) { Put32(b, 10, 0xFFFFFFFF); })},
        {"bitmap bits inside its header", Changed(Bitmap(), [](std::string& b) { Put32(b, 10, 20); })},
        {"bitmap pixels cut short", Bitmap().substr(0, Bitmap().size() - 1)},
        {"bitmap header larger than the blob", Changed(Bitmap(), [](std::string& b) { Put32(b, 14, 0x10000); })},
        {"bitmap of negative width", Changed(Bitmap(), [](std::string& b) { Put32(b, 14 + 4, static_cast<std::uint32_t>(-4)); })},
        {"bitmap of no height", Changed(Bitmap(), [](std::string& b) { Put32(b, 14 + 8, 0); })},
        {"bitmap of 7 bits per pixel", Changed(Bitmap(), [](std::string& b) { Put16(b, 14 + 14, 7); })},
        {"bitmap of a huge colour table", Changed(Bitmap(), [](std::string& b) { Put32(b, 14 + 32, 0xFFFFFFFF); })},
        {"bitmap header alone", std::string("BM")},
    };
    // Every case must be refused; the message names any case that passed.
    for (const Case& c : cases) EXPECT_FALSE(Loadable(c.bytes)) << c.what;
}
