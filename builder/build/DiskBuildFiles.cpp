#include "DiskBuildFiles.h"

#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quil::builder {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

DiskBuildFiles::DiskBuildFiles(std::filesystem::path projectFolder, AbsoluteMapping absolute)
    : folder_(std::move(projectFolder)), absolute_(std::move(absolute)) {}

std::filesystem::path DiskBuildFiles::Resolve(std::string_view path) const {
    const std::filesystem::path given = PathFromUtf8(path);
    // "/usr/..." is absolute to the tools though not to Windows; so is "C:/...".
    const bool absolute = given.is_absolute() || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
    if (!absolute) return folder_ / given;
    return absolute_ ? absolute_(path) : given;
}

std::optional<std::int64_t> DiskBuildFiles::Modified(std::string_view path) {
#ifdef _WIN32
    // The C++ library's file times on Windows are whole seconds: a source saved in the second
    // its object was written would look built. The file system's own time is finer.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Resolve(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                     data.ftLastWriteTime.dwLowDateTime);
#else
    std::error_code error;
    const auto time = std::filesystem::last_write_time(Resolve(path), error);
    if (error) return std::nullopt;
    return static_cast<std::int64_t>(time.time_since_epoch().count());
#endif
}

bool DiskBuildFiles::Read(std::string_view path, std::string& bytes) {
    std::ifstream in(Resolve(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool DiskBuildFiles::Write(std::string_view path, std::string_view bytes) {
    const std::filesystem::path target = Resolve(path);
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // A generated file: written beside its place and then put there, so a half-written one
    // is never taken for the real one.
    std::filesystem::path temporary = target;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temporary, target, error);
    if (!error) return true;
    std::filesystem::remove(temporary, error);
    return false;
}

void DiskBuildFiles::Remove(std::string_view path) {
    std::error_code error;
    std::filesystem::remove(Resolve(path), error);
}

bool DiskBuildFiles::MakeFolder(std::string_view path) {
    std::error_code error;
    std::filesystem::create_directories(Resolve(path), error);
    return !error;
}

}  // namespace quil::builder
