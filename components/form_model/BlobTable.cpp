/*
 * Keeps a form's blob table as a list of byte strings and writes it back. Load keeps the bytes it
 * was given, and Serialize hands them back unchanged while the blob count still equals the loaded
 * count or the table could not be parsed. Otherwise Serialize builds a fresh table: a
 * little-endian count, one little-endian size per blob, then the blobs one after another. Add
 * reuses an identical blob instead of storing a copy, and Truncate drops appended blobs by count.
 * The picture helpers sort blobs by their leading bytes.
 */
#include "BlobTable.h"

#include <cstdint>

#include "quil/form/FormBlobs.h"

namespace corvane {
namespace {

// Writes the word as four bytes, lowest first, so 0x0102 becomes 02 01 00 00.
void AppendWord(std::string& out, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// substr clamps to the input's size, so an input shorter than the prefix compares unequal instead
// of throwing.
bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

}  // namespace

void BlobTable::Clear() {
    blobs_.clear();
    original_.clear();
    originalCount_ = 0;
    hasOriginal_ = false;
    readable_ = true;
    error_.clear();
}

void BlobTable::Load(std::string_view bytes, bool exists) {
    // Clearing first means a failed parse leaves no blobs from an earlier load, and a missing file
    // leaves an empty table that is readable.
    Clear();
    if (!exists) return;
    original_ = std::string(bytes);
    hasOriginal_ = true;
    quil::form::FormBlobs table;
    if (!table.Parse(bytes.data(), bytes.size(), error_)) {
        // An unreadable table makes Add refuse new blobs and Serialize return the kept bytes.
        readable_ = false;
        return;
    }
    blobs_.reserve(static_cast<std::size_t>(table.Count()));
    for (int n = 1; n <= table.Count(); ++n) {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        table.Get(n, &data, &size);
        blobs_.emplace_back(reinterpret_cast<const char*>(data), size);
    }
    originalCount_ = table.Count();
}

// With three blobs, Get(3) returns blobs_[2], while Get(0) and Get(4) return null.
const std::string* BlobTable::Get(int n) const {
    if (n < 1 || n > Count()) return nullptr;
    return &blobs_[static_cast<std::size_t>(n - 1)];
}

int BlobTable::Find(std::string_view bytes) const {
    for (std::size_t i = 0; i < blobs_.size(); ++i)
        if (blobs_[i] == bytes) return static_cast<int>(i) + 1;
    return 0;
}

int BlobTable::Add(std::string bytes) {
    // Identical bytes get the existing index, so the same picture added twice is stored once; a
    // new blob's index is the new Count.
    if (!readable_) return 0;
    if (const int existing = Find(bytes)) return existing;
    blobs_.push_back(std::move(bytes));
    return Count();
}

void BlobTable::Truncate(int count) {
    // A negative count, or one not below Count, leaves the table as it is.
    if (count >= 0 && count < Count()) blobs_.resize(static_cast<std::size_t>(count));
}

std::string BlobTable::Serialize() const {
    if (hasOriginal_ && (!readable_ || Count() == originalCount_)) return original_;
    std::string out;
    std::size_t size = 4 + 4 * blobs_.size();
    for (const std::string& blob : blobs_) size += blob.size();
    out.reserve(size);
    AppendWord(out, static_cast<std::uint32_t>(blobs_.size()));
    for (const std::string& blob : blobs_) AppendWord(out, static_cast<std::uint32_t>(blob.size()));
    for (const std::string& blob : blobs_) out += blob;
    return out;
}

bool LooksLikePicture(std::string_view bytes) {
    using namespace std::string_view_literals;
    // All but one signature are checked at the start; the other is checked at offset 40 and only
    // when there are more than 44 bytes.
    return StartsWith(bytes, "BM"sv) || StartsWith(bytes, "\0\0\1\0"sv) || StartsWith(bytes, "\0\0\2\0"sv) ||
           StartsWith(bytes, "\xD7\xCD\xC6\x9A"sv) || StartsWith(bytes, "\1\0\x09\0"sv) ||
           StartsWith(bytes, "\2\0\x09\0"sv) || (bytes.size() > 44 && bytes.substr(40, 4) == " EMF"sv) ||
           StartsWith(bytes, "GIF87a"sv) || StartsWith(bytes, "GIF89a"sv) || StartsWith(bytes, "\xFF\xD8\xFF"sv);
}

const char* PictureKindText(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "BM"sv)) return "(Bitmap)";
    if (StartsWith(bytes, "\0\0\1\0"sv) || StartsWith(bytes, "\0\0\2\0"sv)) return "(Icon)";
    if (StartsWith(bytes, "\xD7\xCD\xC6\x9A"sv) || StartsWith(bytes, "\1\0\x09\0"sv) ||
        StartsWith(bytes, "\2\0\x09\0"sv) || (bytes.size() > 44 && bytes.substr(40, 4) == " EMF"sv))
        return "(Metafile)";
    return "(Picture)";
}

}  // namespace corvane
