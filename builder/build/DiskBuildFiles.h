// The build's files on a real disk: paths relative to the project's folder are taken from
// there, absolute ones (as the tools name the runtime's headers) through a mapping the
// caller gives (under Wine, a Unix path becomes one on drive Z:).
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "BuildFiles.h"

namespace quil::builder {

// A UTF-8 path as a file system path.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

class DiskBuildFiles final : public BuildFiles {
public:
    using AbsoluteMapping = std::function<std::filesystem::path(std::string_view toolPath)>;

    // Without a mapping, absolute paths are used as they are.
    explicit DiskBuildFiles(std::filesystem::path projectFolder, AbsoluteMapping absolute = {});

    std::optional<std::int64_t> Modified(std::string_view path) override;
    bool Read(std::string_view path, std::string& bytes) override;
    bool Write(std::string_view path, std::string_view bytes) override;
    void Remove(std::string_view path) override;
    bool MakeFolder(std::string_view path) override;

    std::filesystem::path Resolve(std::string_view path) const;

private:
    std::filesystem::path folder_;
    AbsoluteMapping absolute_;
};

}  // namespace quil::builder
