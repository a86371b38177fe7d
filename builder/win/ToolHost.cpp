/*
 * Finds where the runtime, the configuration file and the help file lie relative to the loaded
 * module, and converts paths between the Windows form and the form the compilers are given. Wine
 * detection and Wine path conversion use exports looked up at run time, so the same binary loads
 * on Windows, where they are absent and the plain fallbacks apply. FindToolchain walks up from the
 * module's folder to collect header and library folders as tool paths. LoadCompilerConfig builds
 * defaults from those facts and then lets the configuration file override them.
 */
#include "ToolHost.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "ComSupport.h"
#include "DiskBuildFiles.h"

namespace quil::builder::win {
namespace {

using UnixFileName = char*(CDECL*)(LPCWSTR);
using DosFileName = WCHAR*(CDECL*)(LPCSTR);

template <typename Function>
Function WineFunction(const char* name) {
    // GetModuleHandleW adds no reference, so nothing needs freeing; a missing export gives a null
    // function, which callers test.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

bool IsFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // The test is whether ntdll exports wine_get_version.
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string UnixPathOf(const std::filesystem::path& windowsPath) {
    const auto convert = WineFunction<UnixFileName>("wine_get_unix_file_name");
    if (!convert) return {};
    // The returned buffer belongs to the process heap and is freed with HeapFree once it has been
    // copied into text.
    char* unix = convert(windowsPath.wstring().c_str());
    if (!unix) return {};
    std::string text(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return text;
}

std::filesystem::path WindowsPathOfUnix(std::string_view unixPath) {
    if (const auto convert = WineFunction<DosFileName>("wine_get_dos_file_name")) {
        const std::string text(unixPath);
        if (WCHAR* dos = convert(text.c_str())) {
            std::filesystem::path path(dos);
            HeapFree(GetProcessHeap(), 0, dos);
            return path;
        }
    }
    // Wine's default: the Unix root is drive Z:.
    std::wstring path = L"Z:" + Wide(unixPath);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

std::string ToolPathOf(const std::filesystem::path& windowsPath, ToolHost host) {
    // For Unix tools the Wine conversion is used when it answers. Otherwise, and for Windows
    // tools, the path only has its backslashes turned into slashes: C:\p\a.cpp gives C:/p/a.cpp.
    if (host == ToolHost::Unix) {
        const std::string unix = UnixPathOf(windowsPath);
        if (!unix.empty()) return unix;
    }
    std::string path = PathToUtf8(windowsPath);
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::filesystem::path WindowsPathOfTool(std::string_view toolPath, ToolHost host) {
    // Only absolute Unix paths from Unix tools go through Wine; relative paths and drive paths go
    // through PathFromUtf8 as written.
    if (host == ToolHost::Unix && !toolPath.empty() && toolPath[0] == '/') return WindowsPathOfUnix(toolPath);
    return PathFromUtf8(toolPath);
}

std::filesystem::path ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // A length below the buffer size means the whole name fit; otherwise the buffer doubles
        // (260, 520, and so on) and the call is repeated.
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

ToolchainFacts FindToolchain(HMODULE module) {
    ToolchainFacts facts;
    facts.underWine = UnderWine();
#ifdef _WIN64
    facts.win64 = true;
#endif
    const ToolHost host = facts.underWine ? ToolHost::Unix : ToolHost::Windows;
    std::filesystem::path folder = ModulePath(module).parent_path();
    bool haveHeaders = false, haveLibraries = false;
    // At most five folders are searched, from the module's own upward. The first libraries and the
    // first headers found win, and each is added once.
    for (int level = 0; level < 5 && !folder.empty(); ++level) {
        const std::filesystem::path runtime = folder / L"runtime";
        // The database library is reported only when it lies in the same folder as libquilrt.a.
        if (!haveLibraries && IsFile(runtime / L"libquilrt.a")) {
            facts.libraryDirs.push_back(ToolPathOf(runtime, host));
            facts.databaseLibrary = IsFile(runtime / L"libquildb.a");
            haveLibraries = true;
        }
        if (!haveHeaders && IsFile(runtime / L"include" / L"quil" / L"QuilWindow.h")) {
            facts.includeDirs.push_back(ToolPathOf(runtime / L"include", host));
            haveHeaders = true;
        }
        // An installed tree: Bin beside Include and Lib.
        if (!haveLibraries && IsFile(folder / L"Lib" / L"libquilrt.a")) {
            facts.libraryDirs.push_back(ToolPathOf(folder / L"Lib", host));
            facts.databaseLibrary = IsFile(folder / L"Lib" / L"libquildb.a");
            haveLibraries = true;
        }
        if (!haveHeaders && IsFile(folder / L"Include" / L"quil" / L"QuilWindow.h")) {
            facts.includeDirs.push_back(ToolPathOf(folder / L"Include", host));
            haveHeaders = true;
        }
        // At a root the parent is the folder itself, so this ends the walk.
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
#ifdef QUIL_SOURCE_DIR
    // A build tree has no headers of its own: the source tree it was built from has them.
    if (!haveHeaders) {
        // QUIL_SOURCE_DIR is a UTF-8 path with forward slashes; under Wine it names a Unix folder,
        // so it goes through the Unix conversion before the file test.
        const std::string source = std::string(QUIL_SOURCE_DIR) + "/runtime/include";
        const std::filesystem::path headers =
            facts.underWine ? WindowsPathOfUnix(source) : PathFromUtf8(source);
        if (IsFile(headers / L"quil" / L"QuilWindow.h")) facts.includeDirs.push_back(ToolPathOf(headers, host));
    }
#endif
    return facts;
}

std::filesystem::path FindConfigurationFile(HMODULE module) {
    std::filesystem::path folder = ModulePath(module).parent_path();
    // Three places are tried in order, and the first regular file wins.
    for (const std::filesystem::path& candidate :
         {folder / L"RAravevi.INI", folder / L"Bin" / L"RAravevi.INI", folder.parent_path() / L"Bin" / L"RAravevi.INI"})
        if (IsFile(candidate)) return candidate;
    return {};
}

std::filesystem::path FindQuickHelpFile(HMODULE module) {
    std::filesystem::path folder = ModulePath(module).parent_path();
    // The same upward walk as FindToolchain, checking an installed Help folder and a build tree's
    // data folder at each level.
    for (int level = 0; level < 5 && !folder.empty(); ++level) {
        for (const std::filesystem::path& candidate :
             {folder / L"Help" / L"Quillon.qhf", folder / L"components" / L"quick_help" / L"data" / L"Quillon.qhf"})
            if (IsFile(candidate)) return candidate;
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return {};
}

CompilerConfig LoadCompilerConfig(HMODULE module) {
    // The defaults are computed first, so they stand alone when there is no file.
    const CompilerConfig defaults = DefaultCompilerConfig(FindToolchain(module));
    const std::filesystem::path file = FindConfigurationFile(module);
    if (file.empty()) return defaults;
    // An unreadable file yields empty text, which ReadCompilerConfig receives together with the
    // defaults.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CompilerConfig config = ReadCompilerConfig(IniText(text), defaults);
    // origin records which file the configuration came from.
    config.origin = PathToUtf8(file);
    return config;
}

}  // namespace quil::builder::win
