/*
 * Reads a table of binary blobs: a little-endian 32-bit count, then one 32-bit size per blob, then
 * the blobs back to back in that order. Parse checks every size against the bytes it is given
 * before it keeps a copy of them. Get can therefore hand out pointers into that copy by 1-based
 * number without any further bounds checks.
 */
#include "quil/form/FormBlobs.h"

#include <cstring>

namespace quil::form {
namespace {

// Assembles the word byte by byte, so the result is the same on any host byte order.
std::uint32_t ReadWord(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

bool FormBlobs::Parse(const void* data, std::size_t size, std::string& error) {
    data_.clear();
    sizes_.clear();
    offsets_.clear();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!bytes || size < 4) {
        error = "the blob table is shorter than its 4-byte count";
        return false;
    }
    const std::uint64_t count = ReadWord(bytes);
    // Held in 64 bits, so even a count of 0xFFFFFFFF gives a header size that does not wrap.
    const std::uint64_t header = 4 + 4 * count;
    if (header > size) {
        error = "the blob table claims " + std::to_string(count) + " blobs but holds only " +
                std::to_string(size) + " bytes";
        return false;
    }
    std::uint64_t offset = header;
    sizes_.reserve(static_cast<std::size_t>(count));
    offsets_.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t blobSize = ReadWord(bytes + 4 + 4 * i);
        // For example, a 12-byte table with a count of 1 has its header end at 8, so a 4-byte blob
        // fits exactly and a 5-byte one fails.
        if (offset + blobSize > size) {
            error = "blob " + std::to_string(i + 1) + " of " + std::to_string(blobSize) +
                    " bytes at offset " + std::to_string(offset) + " runs past the end of the " +
                    std::to_string(size) + "-byte table";
            // A failed parse leaves every table empty, so Get then returns false for any number.
            sizes_.clear();
            offsets_.clear();
            return false;
        }
        sizes_.push_back(blobSize);
        offsets_.push_back(static_cast<std::size_t>(offset));
        offset += blobSize;
    }
    data_.assign(bytes, bytes + size);
    return true;
}

// Numbers run from 1 to Count(); the pointer returned points into the copy that Parse made.
bool FormBlobs::Get(int n, const std::uint8_t** bytes, std::size_t* size) const {
    if (n < 1 || n > Count()) return false;
    *bytes = data_.data() + offsets_[static_cast<std::size_t>(n - 1)];
    *size = sizes_[static_cast<std::size_t>(n - 1)];
    return true;
}

}  // namespace quil::form
