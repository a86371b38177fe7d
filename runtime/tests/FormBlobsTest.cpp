/*
 * Checks how FormBlobs parses a blob table: a little-endian 32-bit count, then one 32-bit size per
 * blob, then the blob bytes back to back, with blobs numbered from 1. Table builds such tables
 * from words and padding, and the tests compare parse success, count, error text and offsets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "quil/form/FormBlobs.h"

using quil::form::FormBlobs;

namespace {

// Writes each word low byte first, then pads with extraBytes copies of 0xAB as blob data;
// Table({2, 3, 4}, 7) gives 12 header bytes followed by 3 + 4 = 7 data bytes.
std::vector<std::uint8_t> Table(std::initializer_list<std::uint32_t> words, std::size_t extraBytes = 0) {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t w : words)
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(w >> shift));
    bytes.resize(bytes.size() + extraBytes, 0xAB);
    return bytes;
}

}  // namespace

TEST(FormBlobs, CorruptTablesAreRefusedWithoutReadingPastTheData) {
    struct Case { const char* what; std::vector<std::uint8_t> bytes; bool ok; int count; };
    // Sizes are summed against the bytes after the header. {2, 0xFFFFFFFF, 2} with 1 data byte
    // would pass if the sum wrapped to 1 in 32 bits, and bytes left after the last blob are
    // accepted.
    const Case cases[] = {
        {"empty", {}, false, 0},
        {"shorter than the count", {0, 0, 0}, false, 0},
        {"four zero bytes", Table({0}), true, 0},
        {"count without sizes", Table({1}), false, 0},
        {"huge count", Table({0xFFFFFFFFu, 1, 1}), false, 0},
        {"size past the end", Table({1, 10}, 9), false, 0},
        {"second size past the end", Table({2, 4, 4}, 7), false, 0},
        {"sizes that overflow 32 bits", Table({2, 0xFFFFFFFFu, 2}, 1), false, 0},
        {"exact fit", Table({2, 3, 4}, 7), true, 2},
        {"trailing bytes", Table({1, 3}, 8), true, 1},
    };
    for (const Case& c : cases) {
        FormBlobs blobs;
        std::string error;
        EXPECT_EQ(blobs.Parse(c.bytes.data(), c.bytes.size(), error), c.ok) << c.what;
        EXPECT_EQ(blobs.Count(), c.count) << c.what;
        // A failed parse must leave an error message and a count of 0; a good one leaves no
        // message.
        EXPECT_EQ(error.empty(), c.ok) << c.what << ": " << error;
    }
}

TEST(FormBlobs, OffsetsFollowTheLayout) {
    const auto bytes = Table({2, 766, 766}, 2 * 766);
    FormBlobs blobs;
    std::string error;
    ASSERT_TRUE(blobs.Parse(bytes.data(), bytes.size(), error));
    // The first blob starts after the count and two sizes, 4 + 8 = 12 bytes in, and the second
    // follows the first one's 766 bytes.
    EXPECT_EQ(blobs.OffsetOf(1), 12u);
    EXPECT_EQ(blobs.OffsetOf(2), 4u + 8u + 766u);
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(blobs.Get(2, &data, &size));
    EXPECT_EQ(size, 766u);
    // Numbers outside 1..Count, here 0 and 3, are refused.
    EXPECT_FALSE(blobs.Get(0, &data, &size));
    EXPECT_FALSE(blobs.Get(3, &data, &size));
}
