// What the build reads and writes, as a seam: file times for the up-to-date checks, reading
// forms and dependency files, writing the resource script. Paths are relative to the
// project's folder, or absolute as the tools write them (a dependency file names the
// runtime's headers by their full path); the implementation maps them to real files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quil::builder {

class BuildFiles {
public:
    virtual ~BuildFiles() = default;
    // The time of the last change, in any unit that grows with time; none when the file
    // does not exist.
    virtual std::optional<std::int64_t> Modified(std::string_view path) = 0;
    virtual bool Read(std::string_view path, std::string& bytes) = 0;
    // Creates the folders on the way and replaces the file.
    virtual bool Write(std::string_view path, std::string_view bytes) = 0;
    virtual void Remove(std::string_view path) = 0;
    virtual bool MakeFolder(std::string_view path) = 0;
};

}  // namespace quil::builder
