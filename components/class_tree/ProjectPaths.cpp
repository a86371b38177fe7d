/*
 * Handles project paths the Windows way on any host, as pure functions of their arguments. PathKey
 * turns a path into a key for comparison: slashes become backslashes, ASCII letters become upper
 * case, empty and "." parts are dropped, and ".." removes the part before it. RootOf splits off
 * the drive, UNC share or leading backslash of such a key, so that ".." never climbs above it.
 * JoinPath and RelativePathFrom convert between the relative form kept in the project file and
 * full paths. NativePath turns backslashes into slashes only in builds other than Windows.
 */
#include "ProjectPaths.h"

#include <vector>

namespace quil::classtree {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Only an ASCII letter followed by a colon counts as a drive: "c:" does, "1:" does not.
bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// Only a to z change, so bytes of multibyte UTF-8 pass through and non-ASCII letters that differ
// in case give different keys.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The root part of an absolute path ("C:\", "\\server\share\", "\"), in key form.
std::string_view RootOf(std::string_view key) {
    // "C:\X" has the root "C:\"; a bare "C:" followed by no backslash, as in "C:X", has the root
    // "C:".
    if (key.size() >= 3 && key[1] == ':' && key[2] == '\\') return key.substr(0, 3);
    if (key.size() >= 2 && key[1] == ':') return key.substr(0, 2);
    // For UNC the root runs through the backslash after the share: "\\SRV\SHARE\A" has the root
    // "\\SRV\SHARE\"; with no backslash after the share, the whole key is the root.
    if (key.size() >= 2 && key[0] == '\\' && key[1] == '\\') {
        std::size_t end = key.find('\\', 2);
        if (end != std::string_view::npos) end = key.find('\\', end + 1);
        return end == std::string_view::npos ? key : key.substr(0, end + 1);
    }
    // "\A" has the root "\"; a key with no root gives an empty view.
    if (!key.empty() && key[0] == '\\') return key.substr(0, 1);
    return {};
}

}  // namespace

bool IsAbsolutePath(std::string_view path) { return HasDrive(path) || (!path.empty() && IsSeparator(path[0])); }

std::string_view FileNamePart(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
    // "C:a.cpp" has no separator, so the drive prefix is cut off and "a.cpp" is left.
    if (cut == std::string_view::npos && HasDrive(name)) name.remove_prefix(2);
    return name;
}

std::string FolderOf(std::string_view path) {
    const std::size_t cut = path.find_last_of("\\/");
    // "C:a.cpp" gives "C:"; a bare "a.cpp" gives an empty string.
    if (cut == std::string_view::npos) return HasDrive(path) ? std::string(path.substr(0, 2)) : std::string();
    return std::string(path.substr(0, cut + 1));
}

std::string JoinPath(std::string_view folder, std::string_view path) {
    // An empty folder leaves the path as it is, so a project without a folder yields paths exactly
    // as listed.
    if (IsAbsolutePath(path) || folder.empty()) return std::string(path);
    std::string joined(folder);
    // The separator added follows the folder's style: "C:\p" and "src\a.cpp" join to
    // "C:\p\src\a.cpp", "/home/p" and "a.cpp" to "/home/p/a.cpp"; after "C:" nothing is added.
    if (!IsSeparator(joined.back()) && joined.back() != ':')
        joined += folder.find('\\') != std::string_view::npos || HasDrive(folder) ? '\\' : '/';
    while (path.size() >= 2 && path[0] == '.' && IsSeparator(path[1])) path.remove_prefix(2);
    joined += path;
    return joined;
}

std::string PathKey(std::string_view path) {
    std::string flat;
    flat.reserve(path.size());
    // Flattening comes first so that RootOf sees "c:/x" as "C:\X" and finds its root.
    for (char c : path) flat += IsSeparator(c) ? '\\' : UpperAscii(c);
    const std::string root(RootOf(flat));
    std::vector<std::string_view> parts;
    std::string_view rest = std::string_view(flat).substr(root.size());
    while (!rest.empty()) {
        const std::size_t cut = rest.find('\\');
        const std::string_view part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (part.empty() || part == ".") continue;
        // ".." removes the part before it unless that part is ".." itself, so "A\..\B" gives "B"
        // while a relative "..\..\A" keeps both "..".
        if (part == ".." && !parts.empty() && parts.back() != "..") {
            parts.pop_back();
            continue;
        }
        // On a rooted path, ".." at the root is dropped: "C:\..\A" gives "C:\A".
        if (part == ".." && !root.empty()) continue;  // above the root stays at the root
        parts.push_back(part);
    }
    // For example "c:/Proj/./src//a.cpp" gives "C:\PROJ\SRC\A.CPP".
    std::string key = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) key += '\\';
        key += parts[i];
    }
    return key;
}

std::string RelativePathFrom(std::string_view folder, std::string_view target) {
    const std::string folderKey = PathKey(folder);
    const std::string targetKey = PathKey(target);
    const std::string_view folderRoot = RootOf(folderKey);
    // A relative folder has no root, so, like a target on another root ("C:\p" to "D:\x"), it gets
    // the target back unchanged.
    if (folderRoot.empty() || RootOf(targetKey) != folderRoot) return std::string(target);
    // Compare part by part; the target keeps its own letters.
    std::string targetFlat;
    // Separators are flattened but letters keep their case, so the result is spelled as the target
    // was.
    for (char c : target) targetFlat += IsSeparator(c) ? '\\' : c;
    const std::string targetNormal = [&] {
        // the target with . and .. resolved, letters kept
        std::vector<std::string> parts;
        std::string_view rest = std::string_view(targetFlat).substr(RootOf(targetKey).size());
        while (!rest.empty()) {
            const std::size_t cut = rest.find('\\');
            const std::string_view part = rest.substr(0, cut);
            rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                // The target shares the folder's non-empty root, so ".." at the top is dropped
                // here just as PathKey drops it.
                if (!parts.empty()) parts.pop_back();
                continue;
            }
            parts.emplace_back(part);
        }
        std::string joined;
        for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "\\" : "") + parts[i];
        return joined;
    }();
    const std::string_view folderRest = std::string_view(folderKey).substr(folderRoot.size());
    // The target has the same root as the folder, so cutting the folder root's length removes
    // exactly the target's root too.
    const std::string_view targetRest = std::string_view(targetKey).substr(folderRoot.size());
    auto split = [](std::string_view s) {
        std::vector<std::string_view> parts;
        while (!s.empty()) {
            const std::size_t cut = s.find('\\');
            parts.push_back(s.substr(0, cut));
            s = cut == std::string_view::npos ? std::string_view() : s.substr(cut + 1);
        }
        return parts;
    };
    const auto folderParts = split(folderRest);
    const auto targetParts = split(targetRest);
    std::size_t common = 0;
    // The second condition keeps at least the target's last part out of the shared prefix; with
    // folder "C:\Proj", target "c:\proj\src\A.cpp" gives parts [PROJ] and [PROJ, SRC, A.CPP],
    // common becomes 1 and the result is "src\A.cpp".
    while (common < folderParts.size() && common + 1 < targetParts.size() &&
           folderParts[common] == targetParts[common])
        ++common;
    std::string relative;
    // One "..\" for each folder part below the shared prefix: folder "C:\p\app" and target
    // "C:\p\lib\b.h" give "..\lib\b.h".
    for (std::size_t i = common; i < folderParts.size(); ++i) relative += "..\\";
    // Both part lists were resolved by the same rules, so index common names the same part in
    // keptParts as in targetParts, only in its original letters.
    const auto keptParts = split(targetNormal);
    for (std::size_t i = common; i < keptParts.size(); ++i) {
        relative += keptParts[i];
        if (i + 1 < keptParts.size()) relative += '\\';
    }
    return relative;
}

std::string NativePath(std::string path) {
#ifndef _WIN32
    // Only builds other than Windows convert; on Windows the path passes through as given.
    for (char& c : path)
        if (c == '\\') c = '/';
#endif
    return path;
}

}  // namespace quil::classtree
