// The form's pictures: the blob table (.dtx file, FORMDATA resource) the text refers to
// as "BLOB:n". Blobs are only ever appended while a form is edited, so every index keeps
// its meaning (an older .form next to a newer .dtx still reads right), undo removes what
// a step appended, and a table nobody added to saves back as the very bytes it was read
// from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

class BlobTable {
public:
    // Reads a table. A missing file is an empty table. Bytes that are no valid table are
    // kept as they are (and saved back so) but offer no blobs and take no new ones.
    void Load(std::string_view bytes, bool exists);
    void Clear();

    bool Readable() const { return readable_; }
    const std::string& LoadError() const { return error_; }
    int Count() const { return static_cast<int>(blobs_.size()); }
    // Blob n, 1-based; null outside 1..Count().
    const std::string* Get(int n) const;
    // The index of a blob with exactly these bytes, or 0.
    int Find(std::string_view bytes) const;
    // Appends a blob (or finds the identical one) and gives its index; 0 when the table
    // is unreadable.
    int Add(std::string bytes);
    // Drops the blobs after the first count (undo of a step that appended them).
    void Truncate(int count);

    // The table's bytes: the original ones while nothing was appended.
    std::string Serialize() const;

private:
    std::vector<std::string> blobs_;
    std::string original_;
    int originalCount_ = 0;
    bool hasOriginal_ = false;
    bool readable_ = true;
    std::string error_;
};

// Whether the bytes look like a picture the system's picture loader reads (bitmap, icon,
// cursor, metafile, enhanced metafile, GIF, JPEG).
bool LooksLikePicture(std::string_view bytes);
// "(Bitmap)", "(Icon)", "(Metafile)" or "(Picture)", as the properties window shows it.
const char* PictureKindText(std::string_view bytes);

}  // namespace corvane
