// Path rules of the project: paths are kept as the user wrote them (relative to the project
// folder, usually with backslashes) and compared the way Windows compares them: letter case
// and the kind of slash do not matter, "." and ".." are resolved.
#pragma once

#include <string>
#include <string_view>

namespace quil::classtree {

// "C:\x", "C:/x", "\\server\share", "\x" and "/x" are absolute.
bool IsAbsolutePath(std::string_view path);

// The part after the last slash or backslash.
std::string_view FileNamePart(std::string_view path);

// The folder part with its final separator ("C:\proj\" for "C:\proj\a.qcp"); empty when
// the path has none.
std::string FolderOf(std::string_view path);

// A relative path put under a folder; an absolute one is returned as it is.
std::string JoinPath(std::string_view folder, std::string_view path);

// A key that is equal for two paths naming the same file: upper-case ASCII, backslashes,
// "." and ".." resolved, no doubled separators.
std::string PathKey(std::string_view path);

// The path that leads from folder to target, with backslashes ("src\a.cpp",
// "..\lib\b.h"); target unchanged when it lies on another drive or root.
std::string RelativePathFrom(std::string_view folder, std::string_view target);

// The path as the file system of this build wants it: on Windows unchanged, elsewhere
// with backslashes turned into slashes.
std::string NativePath(std::string path);

}  // namespace quil::classtree
