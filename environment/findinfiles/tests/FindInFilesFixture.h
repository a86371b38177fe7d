// A small folder tree for the find-in-files tests, written into the temporary folder and
// removed afterwards.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class FixtureTree {
public:
    explicit FixtureTree(const std::wstring& name);
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    // The root, ending with a backslash.
    const std::wstring& Root() const { return root_; }
    // Writes bytes to a file below the root ("sub\\a.cpp"), making its folders.
    std::wstring Write(const std::wstring& relative, const std::string& bytes);

private:
    std::wstring root_;
};

// The standard tree: plain, UTF-16, UTF-8 with BOM and binary files, a subfolder and a
// folder whose name begins with ".".
void WriteStandardTree(FixtureTree& tree);
