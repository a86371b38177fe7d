// Private ini files of the program folder ("QuilAdds.ini", "recent_files.ini"): the one
// helper through which they are read and written.
#pragma once

#include <string>
#include <vector>

class PrivateIni {
public:
    explicit PrivateIni(std::wstring path) : path_(std::move(path)) {}
    // The file of that name in the program folder.
    static PrivateIni InProgramFolder(const std::wstring& name);

    std::wstring Get(const std::wstring& section, const std::wstring& key, const std::wstring& fallback = L"") const;
    bool Set(const std::wstring& section, const std::wstring& key, const std::wstring& value) const;
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

// A recent list kept in a section of a private ini file as File1..FileN, newest first.
class RecentFileList {
public:
    RecentFileList(PrivateIni ini, std::wstring section, int maximum = 10)
        : ini_(std::move(ini)), section_(std::move(section)), maximum_(maximum) {}
    std::vector<std::wstring> Files() const;
    // Puts path first (once, compared ignoring case) and drops what falls off the end.
    void Add(const std::wstring& path);

private:
    PrivateIni ini_;
    std::wstring section_;
    int maximum_;
};
