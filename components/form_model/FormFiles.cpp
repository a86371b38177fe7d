/*
 * Reads and writes a form's two files through the document's FileSystem: the text, and the blob
 * table whose path is the form path with its extension replaced. Every save writes a temporary
 * file beside the target, optionally copies the old target to its backup path, then replaces the
 * target in one call. SaveFormFile writes the blob table before the text, and marks the document
 * saved only when both succeeded.
 */
#include "FormFiles.h"

#include "FormDocument.h"

namespace corvane {

std::string PathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    // u8string holds char8_t; copying the code units into a std::string keeps the UTF-8 bytes
    // unchanged.
    return std::string(text.begin(), text.end());
}

std::filesystem::path BlobPathFor(const std::filesystem::path& formPath) {
    std::filesystem::path blobs = formPath;
    blobs.replace_extension(".dtx");
    return blobs;
}

std::filesystem::path BackupPathFor(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

bool WriteFileSafely(FileSystem& files, const std::filesystem::path& target, std::string_view bytes, bool backup,
                     std::string& error) {
    std::filesystem::path temporary = target;
    // The temporary file sits in the target's directory under the target's name plus ".~qf";
    // "a.form" gives "a.form.~qf".
    temporary += ".~qf";
    if (!files.Write(temporary, bytes, error)) {
        files.Remove(temporary);
        return false;
    }
    // The backup is taken only after the new bytes are fully written, so a failed write leaves any
    // earlier backup as it was.
    if (backup && files.Exists(target) && !files.Copy(target, BackupPathFor(target), error)) {
        files.Remove(temporary);
        return false;
    }
    if (!files.Replace(temporary, target, error)) {
        files.Remove(temporary);
        return false;
    }
    return true;
}

bool LoadFormFile(FormDocument& document, const std::filesystem::path& formPath, std::string& error) {
    FileSystem& files = document.Files();
    std::string text;
    if (!files.Read(formPath, text, error)) return false;
    const std::filesystem::path blobPath = BlobPathFor(formPath);
    std::string blobs;
    const bool blobsExist = files.Exists(blobPath);
    if (blobsExist && !files.Read(blobPath, blobs, error)) return false;
    if (!document.Load(text, blobs, blobsExist, error)) {
        // Only a refusal by the document gets the file name prefix; read errors pass through as
        // the file system reported them.
        error = PathText(formPath.filename()) + ": " + error;
        return false;
    }
    return true;
}

bool SaveFormFile(FormDocument& document, const std::filesystem::path& formPath, bool backup, std::string& error) {
    FileSystem& files = document.Files();
    if (!WriteFileSafely(files, BlobPathFor(formPath), document.SaveBlobs(), backup, error)) return false;
    if (!WriteFileSafely(files, formPath, document.SaveText(), backup, error)) return false;
    // Reached only after both replaces; if the text fails, the document stays unsaved even though
    // the new blob table is already on disk.
    document.MarkSaved();
    return true;
}

}  // namespace corvane
