/*
 * Implements the file seam on POSIX with raw descriptors. A read collects a file into a string
 * through a fixed buffer. A replace writes and fsyncs a sibling temporary, optionally copies the
 * old contents to a .bak file, and only then renames the temporary over the target, so the target
 * changes in one step. FileDescriptor closes whatever it still owns on every return path.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FileSeam.h"

namespace quil::classtree {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Gives up the descriptor before closing it, so the destructor will not close it a second
    // time, and reports a close failure, which for a written file can be the first sign of lost
    // data.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Reads errno when it runs, so it must come straight after the failing call; WriteNewFile builds
// its message before unlink for that reason.
std::string SystemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Loops because write may accept only part of the bytes, and retries a write interrupted by a
// signal (EINTR).
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteNewFile(const std::string& path, std::string_view bytes, std::string& error) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.Get() < 0) {
        error = SystemError("cannot write", path);
        return false;
    }
    // fsync before close puts the bytes on disk before the caller renames the file, and a failed
    // file is unlinked so that no partial temporary remains.
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0 || !fd.Close()) {
        error = SystemError("cannot write", path);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = SystemError("cannot open", path);
        return false;
    }
    struct stat info;
    // The size from fstat is only a capacity hint; the loop reads until end of file whatever the
    // hint said.
    if (::fstat(fd.Get(), &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = SystemError("cannot read", path);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReplaceFileAtomically(const std::string& path, std::string_view bytes, Backup backup, std::string& error) {
    // The temporary sits beside the target so that rename stays within one file system; the old
    // file stays in place throughout, because the backup is a copy.
    const std::string temporary = path + ".~tmp";
    if (!WriteNewFile(temporary, bytes, error)) return false;
    if (backup == Backup::KeepPrevious && FileExists(path)) {
        std::string previous;
        if (!ReadFileBytes(path, previous, error) || !WriteNewFile(path + ".bak", previous, error)) {
            ::unlink(temporary.c_str());
            return false;
        }
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = SystemError("cannot replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace quil::classtree
