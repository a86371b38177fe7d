// The form data blob table: a count, the sizes, then the pictures back to back. The table
// is checked once when it is read, so that no later look-up can leave the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quil::form {

class FormBlobs {
public:
    // Reads a copy of the table; false (with a reason) when the count or the sizes point
    // past the end of the data.
    bool Parse(const void* data, std::size_t size, std::string& error);

    int Count() const { return static_cast<int>(sizes_.size()); }
    // Blob n, 1-based; false for an index outside 1..Count().
    bool Get(int n, const std::uint8_t** bytes, std::size_t* size) const;
    // Offset of blob n from the start of the table, as the layout defines it.
    std::size_t OffsetOf(int n) const { return offsets_[static_cast<std::size_t>(n - 1)]; }

private:
    std::vector<std::uint8_t> data_;
    std::vector<std::uint32_t> sizes_;
    std::vector<std::size_t> offsets_;
};

}  // namespace quil::form
