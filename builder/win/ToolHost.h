// Where the builder runs and where its tools are: under Wine (the compilers are Unix
// programs, their paths Unix paths) or on Windows; the runtime's headers and libraries found
// from the add-in's own place (<build>/builder/QuilBuilder.dll or a copy beside Quillon.exe
// find <build>/runtime), so a build from this tree links the runtime of the same tree.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "BuildConfig.h"

namespace quil::builder::win {

bool UnderWine();

// A Windows path as the Unix tools see it ("Z:\work\a.cpp" -> "/work/a.cpp"); under Wine
// only. Empty when Wine cannot say.
std::string UnixPathOf(const std::filesystem::path& windowsPath);
// A Unix path as a Windows path ("/work/a.cpp" -> "Z:\work\a.cpp").
std::filesystem::path WindowsPathOfUnix(std::string_view unixPath);

// A Windows path as the configured tools are given it: a Unix path for Unix tools, the path
// with forward slashes for Windows tools.
std::string ToolPathOf(const std::filesystem::path& windowsPath, ToolHost host);
// A path a tool wrote (absolute Unix path, absolute Windows path) as a Windows path.
std::filesystem::path WindowsPathOfTool(std::string_view toolPath, ToolHost host);

std::filesystem::path ModulePath(HMODULE module);

// The machine's facts for the default configuration, from the module's place.
ToolchainFacts FindToolchain(HMODULE module);

// "RAravevi.INI": beside the add-in, or in a "Bin" folder above it (where the configuration
// tool writes it in an installation). Empty when there is none.
std::filesystem::path FindConfigurationFile(HMODULE module);
// The quick-help file of the runtime library and the Win32 API: Help\Quillon.qhf of an
// installed tree, or the one a build tree writes; empty when there is none.
std::filesystem::path FindQuickHelpFile(HMODULE module);

// The configuration to build with: the file's [Compiler] section over the default.
CompilerConfig LoadCompilerConfig(HMODULE module);

}  // namespace quil::builder::win
