// What the configuration wizard works out from the user's answers: the compilers found or
// chosen, the search paths a build uses, the summary of the last step, and the entries of
// "RAravevi.INI". Portable: no Windows header, so the rules are tested as tables on Linux.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kitprep {

enum class PrimaryCompiler { None = 0, Msvc = 1, Gnu = 2 };

// The answers of steps 1 to 4.
struct WizardData {
    int ieLevel = 0;            // 0 too old or not found, 1 version 4.72.3110 and later 4.x, 2 version 5 or later
    std::string msvcCompiler;   // the compiler's full path; empty: not used
    std::string cygwinRoot;     // the old GNU layout's three roots; each empty: not used
    std::string gccRoot;
    std::string win32Root;
    std::string mingwBin;       // MinGW-w64: the folder of g++ and windres; empty: not used
    bool mingwIsUnix = false;   // that folder holds the Unix cross compiler (Quillon under Wine)
    std::string mingwToolPrefix;  // the cross compiler's names: "i686-w64-mingw32-"; empty on Windows
    std::string helpPath;       // the Win32 help file
    PrimaryCompiler primary = PrimaryCompiler::None;
};

// The environment values the settings extend.
struct EnvironmentPaths {
    std::string path, include, lib;
};

struct ComputedSettings {
    std::string path, include, lib, win32Help;
};

// The level of the Internet Explorer version text "major.minor.build...".
int IeLevel(std::string_view version);

// Bit 1: an MSVC compiler; bit 2: a GNU compiler (either layout).
int CompilerAvailability(const WizardData& data);

// The path without its last n components ("C:\a\b\c", 2 -> "C:\a").
std::string WithoutLastComponents(std::string_view path, int n);

// A folder as typed: a trailing backslash goes, unless it follows a drive's colon.
std::string TrimFolder(std::string folder);

// Whether the path names Visual C++'s compiler: "...\BIN\CL.EXE" (Visual C++ 6) or
// "...\bin\Host<arch>\<arch>\cl.exe" (Visual Studio 2017 and later), in any case.
bool IsCompilerPath(std::string_view path);

std::string MsvcBin(const WizardData& data);
std::string MsvcInclude(const WizardData& data);
std::string MsvcLib(const WizardData& data);
std::string GnuBin(const WizardData& data);
std::string GnuInclude(const WizardData& data);
std::string GnuLib(const WizardData& data);

// Path, Include and Lib for the primary compiler, after the product's own folders.
ComputedSettings ComputeSettings(const std::string& root, const WizardData& data, const EnvironmentPaths& environment);

// The text of the summary step.
std::string SummaryText(const ComputedSettings& settings);

struct IniEntry {
    std::string section, key, value;
};
// What Finish writes into root + "\Bin\RAravevi.INI", in order.
std::vector<IniEntry> IniEntries(const std::string& root, const WizardData& data, const ComputedSettings& settings);

// The compiler runs of the library build: their banners and command lines.
struct BuildRun {
    std::string banner, command;
};
std::vector<BuildRun> MsvcBuildRuns();
std::vector<BuildRun> GnuBuildRuns();

// A piece of compiler output as the output box shows it: split at line ends, empty pieces
// dropped.
std::vector<std::string> OutputLines(std::string_view piece);

// The installer an old setup named after the wizard on its command line ("...KITPREP.EXE"
// then the installer's command): in upper case, control characters as spaces, runs of
// spaces as one, without the quote that closed the wizard's own path, trimmed.
std::string InstallerAfterProgram(std::string_view commandLine);

// A Windows path as a Unix program sees it under Wine ("Z:\usr\bin" -> "/usr/bin"); other
// drives are left as they are.
std::string UnixPathOfWindows(std::string_view path);

}  // namespace kitprep
