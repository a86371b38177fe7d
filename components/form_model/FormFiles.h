// Form files on disk: the .form text and the .dtx blob table beside it, read whole and
// saved so that a crash or a full disk never leaves a half-written file in place of the
// old one (a temporary file beside the target, then one replace).
//
// All file access goes through FileSystem, a seam small enough to fake in tests (a disk
// that fills up, a replace that fails); RealFileSystem works on Windows with wide paths
// and MoveFileExW, and on Linux with rename.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvane {

class FormDocument;

class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual bool Exists(const std::filesystem::path& path) = 0;
    virtual bool Read(const std::filesystem::path& path, std::string& bytes, std::string& error) = 0;
    // Creates or truncates the file, writes all bytes and flushes them to the disk.
    virtual bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) = 0;
    // Puts source in place of target in one step (target may exist).
    virtual bool Replace(const std::filesystem::path& source, const std::filesystem::path& target,
                         std::string& error) = 0;
    virtual bool Copy(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error) = 0;
    virtual void Remove(const std::filesystem::path& path) = 0;
};

FileSystem& RealFileSystem();

// A path as UTF-8 text, for messages.
std::string PathText(const std::filesystem::path& path);

// The blob table beside a form file: the same name with the extension ".dtx".
std::filesystem::path BlobPathFor(const std::filesystem::path& formPath);
// Where a file's previous version is kept when backups are asked for: path + ".bak".
std::filesystem::path BackupPathFor(const std::filesystem::path& path);

// Writes bytes to a temporary file beside target, then replaces target with it; with
// backup, the old target is first copied to its backup path. On failure the old file is
// untouched and the temporary file removed.
bool WriteFileSafely(FileSystem& files, const std::filesystem::path& target, std::string_view bytes, bool backup,
                     std::string& error);

// Loads a .form file and its .dtx (a missing .dtx is an empty blob table) through the
// document's file system.
bool LoadFormFile(FormDocument& document, const std::filesystem::path& formPath, std::string& error);
// Saves both files (the blob table first: its blobs are only ever appended, so a crash
// between the two leaves the old text with a table that still holds every picture it
// names) and marks the document saved.
bool SaveFormFile(FormDocument& document, const std::filesystem::path& formPath, bool backup, std::string& error);

}  // namespace corvane
