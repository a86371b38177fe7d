/*
 * Implements the same file seam through the wide-character Win32 API, converting each UTF-8 path
 * with Wide first. A replace writes and flushes a temporary beside the target, optionally copies
 * the target to .bak, then moves the temporary over it. On each failure the message is built from
 * GetLastError before DeleteFileW can change that value, and then the temporary is deleted.
 */
#include <windows.h>

#include "FileSeam.h"

namespace quil::classtree {
namespace {

// Owns one file handle; Close gives it up first so the destructor will not close it again.
class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return h_; }
    bool Valid() const { return h_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        const HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

// Converts in two passes: the first call only measures the wide length, and the second fills a
// string of that size. Empty input returns early without calling the converter.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + " (system error " + std::to_string(GetLastError()) + ")";
}

// Returns false without a message, so the caller words the error. The Handle closes when this
// returns, so the caller's DeleteFileW acts on a closed file.
bool WriteNewFile(const std::wstring& path, std::string_view bytes) {
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    while (!bytes.empty()) {
        // Each write is capped so that its size fits a DWORD. A write that reports zero bytes ends
        // the loop as a failure, so the loop cannot spin.
        const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return FlushFileBuffers(file.Get()) && file.Close();
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    // The share flags let other programs keep reading, writing or deleting the file while it is
    // being read.
    Handle file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        error = SystemError("cannot open", path);
        return false;
    }
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
            error = SystemError("cannot read", path);
            return false;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return true;
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    // Any entry that is not a directory counts as existing here.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, Backup backup, std::string& error) {
    const std::wstring target = Wide(path);
    const std::wstring temporary = target + L".~tmp";
    if (!WriteNewFile(temporary, bytes)) {
        error = SystemError("cannot write", path + ".~tmp");
        DeleteFileW(temporary.c_str());
        return false;
    }
    // CopyFileW with FALSE overwrites an older .bak, and the target itself stays untouched until
    // the move.
    if (backup == Backup::KeepPrevious && GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !CopyFileW(target.c_str(), (target + L".bak").c_str(), FALSE)) {
        error = SystemError("cannot keep a backup of", path);
        DeleteFileW(temporary.c_str());
        return false;
    }
    // WRITE_THROUGH makes the call return only after the move has been flushed to disk.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = SystemError("cannot replace", path);
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace quil::classtree
