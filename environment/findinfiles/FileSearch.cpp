#include "FileSearch.h"

#include <windows.h>

#include <memory>

#include "FoundLines.h"
#include "NamePatterns.h"
#include "TextFile.h"

namespace findinfiles {
namespace {

struct FindCloser {
    void operator()(HANDLE handle) const {
        if (handle != INVALID_HANDLE_VALUE) FindClose(handle);
    }
};
using FindHandle = std::unique_ptr<void, FindCloser>;

struct Folder {
    std::wstring path;
    bool done = false;
};

class Search {
public:
    Search(const SearchRequest& request, const std::atomic<bool>& cancel, const SearchProgress& progress)
        : request_(request), cancel_(cancel), progress_(progress) {}

    SearchEnd Run() {
        folders_.push_back(Folder{request_.folder});
        // The list grows while it is walked: by index, never by iterator.
        for (size_t next = 0; next < folders_.size(); ++next) {
            const std::wstring folder = folders_[next].path;  // the list may move while the folder is walked
            if (!SearchFolder(folder)) return SearchEnd::Cancelled;
            if (matches_ > kMostMatches) return SearchEnd::LimitReached;
            folders_[next].done = true;
        }
        return SearchEnd::Finished;
    }

private:
    // False when cancelled.
    bool SearchFolder(const std::wstring& folder) {
        WIN32_FIND_DATAW entry{};
        FindHandle find(FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (find.get() == INVALID_HANDLE_VALUE) return true;
        do {
            if (cancel_) return false;
            const std::wstring name = entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // "." and ".." and every hidden-by-convention folder (".git") are left alone.
                if (request_.subfolders && !name.empty() && name[0] != L'.')
                    folders_.push_back(Folder{folder + name + L"\\"});
            } else if (MatchesAnyPattern(name, request_.patterns)) {
                if (!SearchFile(folder + name)) return false;
            }
        } while (FindNextFileW(find.get(), &entry));
        return true;
    }

    bool SearchFile(const std::wstring& path) {
        if (progress_.searching) progress_.searching(path);
        std::wstring text, error;
        tintpad::FileFormat format;
        // A file that cannot be read, or holds binary data, has nothing to show: the search goes on.
        if (!tintpad::LoadTextFile(path, text, format, error) || format.binary) return true;
        bool cancelled = false;
        ForEachFoundLine(text, request_.what, request_.options, [&](int line, std::wstring_view lineText) {
            ++matches_;
            if (progress_.found) progress_.found(FoundLineText(path, line, lineText));
            cancelled = cancel_;
            return !cancelled;
        });
        return !cancelled;
    }

    const SearchRequest& request_;
    const std::atomic<bool>& cancel_;
    const SearchProgress& progress_;
    std::vector<Folder> folders_;
    int matches_ = 0;
};

}  // namespace

std::wstring FoundLineText(const std::wstring& path, int line, std::wstring_view text) {
    std::wstring result = L"Found in " + path + L" line " + std::to_wstring(line) + L" : ";
    result.append(text);
    return result;
}

SearchEnd SearchFiles(const SearchRequest& request, const std::atomic<bool>& cancel, const SearchProgress& progress) {
    return Search(request, cancel, progress).Run();
}

}  // namespace findinfiles
