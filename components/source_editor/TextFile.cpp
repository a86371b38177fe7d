/*
 * Loads and saves the editor's files on Windows, and turns system error codes into wording a user
 * can read. LoadTextFile reads the file in blocks and decodes plain ASCII as it goes. As soon as
 * one block is not plain ASCII, it gathers the whole file as bytes and hands them to DecodeText
 * instead. The FileFormat it fills is the one SaveTextFile later passes to EncodeText.
 * SaveTextFile encodes first, then writes and flushes a temporary file beside the target. It can
 * copy the old file to .bak, and only then moves the temporary over the target; the caller's
 * format changes only when all of this succeeds.
 */
#include "TextFile.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace tintpad {
namespace {

// Deleter for FileHandle: it skips both null and INVALID_HANDLE_VALUE, so an empty or failed
// handle is never passed to CloseHandle.
struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// Failure comes back as a null FileHandle, so callers test with !file; nothing runs between
// CreateFileW and that test, so GetLastError still holds the open's error.
FileHandle OpenFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
    HANDLE handle = CreateFileW(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return FileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// Rounds up to whole mebibytes: 1 byte gives 1, 1048577 bytes give 2, and kLargestFile gives
// exactly 256.
std::wstring Megabytes(std::uint64_t bytes) { return std::to_wstring((bytes + 1024 * 1024 - 1) / (1024 * 1024)); }

}  // namespace

// Common codes get fixed wording. Any other code gets the system's own message with trailing line
// breaks, spaces and full stops trimmed, or "system error N" when the system has no text for it.
std::wstring ReasonForSystemError(unsigned long code) {
    switch (code) {
    case ERROR_ACCESS_DENIED: return L"access is denied (the file or its folder is read-only or protected)";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return L"the file is in use by another program";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return L"the disk is full";
    case ERROR_FILE_NOT_FOUND: return L"the file does not exist";
    case ERROR_PATH_NOT_FOUND: return L"the folder does not exist";
    case ERROR_WRITE_PROTECT: return L"the disk is write-protected";
    case ERROR_INVALID_NAME: return L"the name is not valid";
    default: break;
    }
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // text, which is why it is released with LocalFree below.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring reason = length && text ? std::wstring(text, length) : std::wstring();
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    return reason.empty() ? L"system error " + std::to_wstring(code) : reason;
}

bool LoadTextFile(const std::wstring& path, std::wstring& text, FileFormat& format, std::wstring& error) {
    // Sharing read and write lets a file that another program holds open for writing still be
    // read.
    FileHandle file = OpenFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (!file) {
        error = ReasonForSystemError(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        error = ReasonForSystemError(GetLastError());
        return false;
    }
    const auto total = static_cast<std::uint64_t>(size.QuadPart);
    // The size is checked before anything is read, so a file that is too large costs no memory.
    if (total > kLargestFile) {
        error = L"the file is too large to edit (" + Megabytes(total) + L" MB; the editor opens files up to " +
                Megabytes(kLargestFile) + L" MB)";
        return false;
    }
    // Read a block at a time into one small buffer: plain ASCII is decoded on the way, and
    // only a file that turns out to be something else is gathered whole for DecodeText.
    constexpr size_t kBlock = 64 * 1024;
    // An empty file gives an empty block: the loop never runs, plain stays true, and the text
    // comes out empty with the plain-ASCII format.
    std::string block(static_cast<size_t>(std::min<std::uint64_t>(total, kBlock)), '\0');
    std::wstring ascii;
    // Plain ASCII gives one wide character per byte, so total is exactly the room needed.
    ascii.reserve(static_cast<size_t>(total));
    std::string bytes;
    bool plain = true;
    size_t done = 0;
    while (done < total) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(total - done, block.size()));
        DWORD got = 0;
        if (!ReadFile(file.get(), block.data(), chunk, &got, nullptr)) {
            error = ReasonForSystemError(GetLastError());
            return false;
        }
        // Zero bytes means the file ended before its reported size; the check after the loop
        // reports that.
        if (!got) break;
        done += got;
        const std::string_view read(block.data(), got);
        // Once plain is false, every later block goes to bytes even when it is ASCII, because
        // DecodeText must see the whole file.
        if (plain && IsPlainAscii(read)) {
            AppendPlainAscii(read, ascii);
            continue;
        }
        if (plain) {
            // The characters so far are the bytes so far, one for one.
            plain = false;
            bytes.reserve(static_cast<size_t>(total));
            for (const wchar_t c : ascii) bytes += static_cast<char>(c);
            // Assigning a fresh string releases the ASCII buffer, which is no longer needed once
            // bytes holds a copy.
            ascii = std::wstring();
        }
        bytes.append(read);
    }
    // Only total bytes are ever requested, so a file that grew while being read is cut at its
    // first size; only one that shrank fails here.
    if (done != total) {
        error = L"the file became shorter while it was read";
        return false;
    }
    if (plain) {
        format = PlainAsciiFormat(ascii);
        text = std::move(ascii);
    } else {
        text = DecodeText(bytes, format);
    }
    return true;
}

// Encoding goes into a copy of the format, so a refusal or a failed write leaves the caller's
// format as it was.
bool SaveTextFile(const std::wstring& path, const std::wstring& text, FileFormat& format, bool backup,
                  std::wstring& error, std::wstring* notice) {
    FileFormat written = format;
    std::string bytes;
    switch (EncodeText(text, written, bytes)) {
    case EncodeOutcome::Unrepresentable:
        // Nothing on disk has been touched yet when this is returned.
        error = L"the file is kept byte for byte and cannot hold characters above U+00FF that the text now contains";
        return false;
    case EncodeOutcome::SwitchedToUtf8:
        if (notice) *notice = L"The text holds characters that the system code page cannot represent: saved as UTF-8.";
        break;
    case EncodeOutcome::Done: break;
    }
    // The temporary sits in the same folder as the target, so the final move is a rename within
    // one volume.
    const std::wstring temporary = path + L".~tp";
    {
        // No sharing while writing; CREATE_ALWAYS truncates a temporary left over from an earlier
        // attempt.
        FileHandle file = OpenFile(temporary, GENERIC_WRITE, 0, CREATE_ALWAYS);
        if (!file) {
            error = ReasonForSystemError(GetLastError());
            return false;
        }
        size_t done = 0;
        bool ok = true;
        while (ok && done < bytes.size()) {
            // WriteFile takes a DWORD count, so the bytes go out in pieces of at most 16 MB; a
            // short write ends the loop as a failure.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 16u * 1024 * 1024));
            DWORD put = 0;
            ok = WriteFile(file.get(), bytes.data() + done, chunk, &put, nullptr) && put == chunk;
            done += put;
        }
        // Flushing puts the new bytes on disk before the rename can replace the old file with
        // them.
        if (ok) ok = FlushFileBuffers(file.get()) != FALSE;
        if (!ok) {
            error = ReasonForSystemError(GetLastError()) + L"; the file was left as it was";
            // The handle is closed before DeleteFileW so that the temporary can actually be
            // removed.
            file.reset();
            DeleteFileW(temporary.c_str());
            return false;
        }
    }
    // The backup is made only when a target exists; FALSE lets the copy overwrite an existing
    // .bak.
    if (backup && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        CopyFileW(path.c_str(), (path + L".bak").c_str(), FALSE);
    // Until this move succeeds, the target still holds its old content, which is what the error
    // message promises.
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ReasonForSystemError(GetLastError()) + L"; the file was left as it was";
        DeleteFileW(temporary.c_str());
        return false;
    }
    // Reached only after the move succeeds; after SwitchedToUtf8 this makes later saves use UTF-8
    // as well.
    format = written;
    return true;
}

}  // namespace tintpad
