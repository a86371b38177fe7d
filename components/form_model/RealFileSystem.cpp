// The file system of the machine: Win32 calls with wide paths on Windows, POSIX calls
// elsewhere. The only unit of the model that touches the operating system.
#include "FormFiles.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

#ifdef _WIN32

// The message holds the action, only the file's name and the last Win32 error code, as in "cannot
// open x.form (system error N)". It must be built right after the failing call, before anything
// else resets the last error.
std::string SystemError(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + PathText(path.filename()) + " (system error " + std::to_string(GetLastError()) + ")";
}

// Closes the handle on every return path. CreateFileW reports failure as INVALID_HANDLE_VALUE
// rather than null, which is why both the destructor and Valid compare with it. Copying is deleted
// so the handle is closed once.
class HandleOwner {
public:
    explicit HandleOwner(HANDLE handle) : handle_(handle) {}
    ~HandleOwner() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

class WindowsFileSystem final : public FileSystem {
public:
    bool Exists(const std::filesystem::path& path) override {
        return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    bool Read(const std::filesystem::path& path, std::string& bytes, std::string& error) override {
        // Sharing read and write lets a file another process still holds open for writing be read.
        // OPEN_EXISTING fails instead of creating an empty file.
        HandleOwner file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) {
            error = SystemError("cannot open", path);
            return false;
        }
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file.Get(), &size)) {
            error = SystemError("cannot read", path);
            return false;
        }
        bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            DWORD got = 0;
            // ReadFile takes a DWORD count, so the buffer, sized from the file up front, is filled
            // in chunks of at most 1 GiB. A 3 GiB file takes three reads.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            // A zero-byte read means the file ended before the size said it would, for example
            // because it shrank meanwhile. The check after the loop turns that short read into an
            // error.
            if (!ReadFile(file.Get(), bytes.data() + done, chunk, &got, nullptr) || got == 0) break;
            done += got;
        }
        if (done != bytes.size()) {
            error = SystemError("cannot read", path);
            return false;
        }
        return true;
    }

    bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) override {
        // Share mode 0 keeps every other handle out while the file is written. CREATE_ALWAYS
        // creates the file or empties an existing one.
        HandleOwner file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
        if (!file.Valid()) {
            error = SystemError("cannot write", path);
            return false;
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
            // A write of zero bytes counts as failure, so the loop cannot spin forever.
            if (!WriteFile(file.Get(), bytes.data() + done, chunk, &written, nullptr) || written == 0) {
                error = SystemError("cannot write", path);
                return false;
            }
            done += written;
        }
        // The flush makes a true result mean the bytes reached the disk, not only the system
        // cache.
        if (!FlushFileBuffers(file.Get())) {
            error = SystemError("cannot write", path);
            return false;
        }
        return true;
    }

    bool Replace(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error) override {
        // REPLACE_EXISTING lets the move overwrite the target. WRITE_THROUGH returns only once the
        // move is on disk.
        if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error = SystemError("cannot replace", target);
            return false;
        }
        return true;
    }

    bool Copy(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error) override {
        // FALSE for fail-if-exists, so an existing target is overwritten.
        if (!CopyFileW(source.c_str(), target.c_str(), FALSE)) {
            error = SystemError("cannot copy", source);
            return false;
        }
        return true;
    }

    // Failure is ignored, so removing a missing file is a quiet no-op.
    void Remove(const std::filesystem::path& path) override { DeleteFileW(path.c_str()); }
};

#else

std::string SystemError(const char* what, const std::filesystem::path& path) {
    // strerror reads errno, so this must run right after the failing call.
    return std::string(what) + " " + PathText(path.filename()) + " (" + std::strerror(errno) + ")";
}

class FileOwner {
public:
    explicit FileOwner(int fd) : fd_(fd) {}
    ~FileOwner() {
        if (fd_ >= 0) close(fd_);
    }
    FileOwner(const FileOwner&) = delete;
    FileOwner& operator=(const FileOwner&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closing reports what a delayed write found.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

class PosixFileSystem final : public FileSystem {
public:
    bool Exists(const std::filesystem::path& path) override {
        struct stat status{};
        // stat follows symbolic links, so a dangling link counts as missing.
        return stat(path.c_str(), &status) == 0;
    }

    bool Read(const std::filesystem::path& path, std::string& bytes, std::string& error) override {
        FileOwner file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!file.Valid()) {
            error = SystemError("cannot open", path);
            return false;
        }
        // The result is appended to, so it starts empty. Reading stops only when read returns 0,
        // without trusting a size known up front, and an interrupted read is retried.
        bytes.clear();
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(file.Get(), buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                error = SystemError("cannot read", path);
                return false;
            }
            if (got == 0) return true;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
    }

    bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) override {
        // O_TRUNC empties an existing file. The 0666 mode is narrowed by the process umask.
        // O_CLOEXEC keeps the descriptor out of child processes.
        FileOwner file(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        if (!file.Valid()) {
            error = SystemError("cannot write", path);
            return false;
        }
        std::size_t done = 0;
        while (done < bytes.size()) {
            // write may take fewer bytes than asked, so the loop resumes from done. A zero return
            // counts as failure, so the loop cannot spin.
            const ssize_t written = write(file.Get(), bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error = SystemError("cannot write", path);
                return false;
            }
            done += static_cast<std::size_t>(written);
        }
        // fsync pushes the data to disk, and Close is checked too, because some file systems
        // report a failed write only at close.
        if (fsync(file.Get()) != 0 || !file.Close()) {
            error = SystemError("cannot write", path);
            return false;
        }
        return true;
    }

    bool Replace(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error) override {
        // rename replaces an existing target in one step, but it only works within one file
        // system.
        if (rename(source.c_str(), target.c_str()) != 0) {
            error = SystemError("cannot replace", target);
            return false;
        }
        return true;
    }

    bool Copy(const std::filesystem::path& source, const std::filesystem::path& target, std::string& error) override {
        // The whole file passes through memory. The new file gets Write's default mode rather than
        // the source's, and error holds the message of whichever call failed.
        std::string bytes;
        return Read(source, bytes, error) && Write(target, bytes, error);
    }

    void Remove(const std::filesystem::path& path) override { unlink(path.c_str()); }
};

#endif

}  // namespace

// A function-local static: it is built on the first call, and every call returns the same
// stateless object.
FileSystem& RealFileSystem() {
#ifdef _WIN32
    static WindowsFileSystem files;
#else
    static PosixFileSystem files;
#endif
    return files;
}

}  // namespace corvane
