// The search of find in files: the files of a folder (and of the folders below it) whose
// names match the patterns, read as the editor reads them (every encoding it knows, binary
// files left out), each line holding the text reported once as
// "Found in <path> line <n> : <text>". Runs on any thread; nothing here touches a window.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "TextSearch.h"

namespace findinfiles {

// Past this many matches the search ends, once the folder in which the limit was passed is done.
inline constexpr int kMostMatches = 100;

struct SearchRequest {
    std::wstring what;
    tintpad::FindOptions options;
    std::vector<std::wstring> patterns;  // upper-cased name patterns (SplitPatternList)
    std::wstring folder;                 // ends with a backslash
    bool subfolders = true;
};

enum class SearchEnd { Finished, LimitReached, Cancelled };

struct SearchProgress {
    // Each file before it is read.
    std::function<void(const std::wstring& path)> searching;
    // Each output line, in order.
    std::function<void(std::wstring line)> found;
};

// "Found in " + path + " line " + n + " : " + the line's text.
std::wstring FoundLineText(const std::wstring& path, int line, std::wstring_view text);

// Folder entries whose names begin with "." are never entered. cancel is looked at before
// each file and after each reported line.
SearchEnd SearchFiles(const SearchRequest& request, const std::atomic<bool>& cancel, const SearchProgress& progress);

}  // namespace findinfiles
