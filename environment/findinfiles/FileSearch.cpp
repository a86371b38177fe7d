#include "FileSearch.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ByteScreen.h"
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

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

// The whole file into bytes (kept from file to file, so a search does not ask the system
// for fresh memory for every file); false when it cannot be read or is larger than the
// editor opens.
bool ReadBytes(const std::wstring& path, std::string& bytes) {
    HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return false;
    FileHandle file(opened);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > tintpad::kLargestFile) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 16u * 1024 * 1024));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) return false;
        if (!got) break;
        done += got;
    }
    bytes.resize(done);
    return true;
}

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
        std::vector<std::wstring> files;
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
                files.push_back(folder + name);
            }
        } while (FindNextFileW(find.get(), &entry));
        // The files are read once the folder's listing is closed: under Wine, opening files
        // while it is open took twice as long.
        find.reset();
        for (const std::wstring& file : files)
            if (cancel_ || !SearchFile(file)) return false;
        return true;
    }

    bool SearchFile(const std::wstring& path) {
        if (progress_.searching) progress_.searching(path);
        // A file that cannot be read, or holds binary data, has nothing to show: the search goes on.
        if (!ReadBytes(path, bytes_)) return true;
        if (!BytesMayHold(bytes_, request_.what, request_.options.matchCase)) return true;
        tintpad::FileFormat format;
        const std::wstring text = tintpad::DecodeText(bytes_, format);
        if (format.binary) return true;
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
    std::string bytes_;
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
