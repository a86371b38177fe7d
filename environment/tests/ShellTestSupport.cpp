/*
 * Two file helpers for the tests: one reads a whole file as raw bytes, the other builds a path in
 * the system temporary folder.
 */
#include "ShellTestSupport.h"

#include <fstream>
#include <sstream>

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::wstring TempPath(const std::wstring& name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}
