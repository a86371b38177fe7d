/*
 * Turns a setup wizard's compiler choices into search paths and configuration entries.
 * ComputeSettings builds the executable, include and library lists from the chosen compiler's
 * folders, the product root and the inherited environment. SummaryText and IniEntries then format
 * that same ComputedSettings for display and for INI sections. The other functions cover an IE
 * version check, fixed build command lists, a command-line tail parser and splitting of process
 * output into lines.
 */
#include "WizardSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kitprep {

namespace {

// The cast to unsigned char keeps toupper defined for bytes above 127.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Splits on ';' and drops empty pieces: "a;;b;" gives {"a", "b"}. The <= test lets the piece after
// the last ';' be read.
std::vector<std::string> Elements(std::string_view list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        if (end > start) out.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Expects text that is already upper case. It matches a cl.exe lying below a \BIN\HOST folder.
bool IsModernCompiler(const std::string& upper) {
    const size_t host = upper.find("\\BIN\\HOST");
    return host != std::string::npos && upper.size() >= 7 && upper.compare(upper.size() - 7, 7, "\\CL.EXE") == 0;
}

}  // namespace

// "4.72.3110" gives 1, "5.0" gives 2, and "4.71" or "4.72.3109" gives 0. A bare "4" reads minor as
// 0 and so gives 0, and unparsable text also gives 0.
int IeLevel(std::string_view version) {
    int major = 0, minor = 0, build = 0;
    const std::string text(version);
    const int read = std::sscanf(text.c_str(), "%i.%i.%i", &major, &minor, &build);
    if (read < 1) return 0;
    if (major < 4) return 0;
    if (major == 4 && minor < 72) return 0;
    if (major == 4 && minor == 72 && build < 3110) return 0;
    return major < 5 ? 1 : 2;
}

// Bit 1 means MSVC and bit 2 means GNU (a gcc root or a MinGW bin folder); 3 means both are
// available.
int CompilerAvailability(const WizardData& data) {
    int bits = 0;
    if (!data.msvcCompiler.empty()) bits |= 1;
    if (!data.gccRoot.empty() || !data.mingwBin.empty()) bits |= 2;
    return bits;
}

// Drops n trailing components: "C:\VS\VC98\Bin\cl.exe" with n 2 gives "C:\VS\VC98". It returns
// empty once no backslash is left.
std::string WithoutLastComponents(std::string_view path, int n) {
    std::string out(path);
    for (int i = 0; i < n; ++i) {
        const size_t slash = out.find_last_of('\\');
        if (slash == std::string::npos) return std::string();
        out.resize(slash);
    }
    return out;
}

// "C:\Tools\" becomes "C:\Tools", but a drive root such as "C:\" keeps its backslash.
std::string TrimFolder(std::string folder) {
    if (folder.size() > 1 && folder.back() == '\\' && folder[folder.size() - 2] != ':') folder.pop_back();
    return folder;
}

bool IsCompilerPath(std::string_view path) {
    const std::string upper = Upper(path);
    return upper.find("\\BIN\\CL.EXE") != std::string::npos || IsModernCompiler(upper);
}

// For the old layout, "C:\VS\VC98\Bin\cl.exe" gives "C:\VS\VC98\Bin;C:\VS\Common\MSDev98\Bin".
std::string MsvcBin(const WizardData& data) {
    const std::string folder = WithoutLastComponents(data.msvcCompiler, 1);
    if (IsModernCompiler(Upper(data.msvcCompiler))) return folder;
    return folder + ";" + WithoutLastComponents(folder, 2) + "\\Common\\MSDev98\\Bin";
}

std::string MsvcInclude(const WizardData& data) {
    // cl.exe in bin\Host<arch>\<arch>: the tools' root is four components up.
    if (IsModernCompiler(Upper(data.msvcCompiler))) return WithoutLastComponents(data.msvcCompiler, 4) + "\\include";
    // "C:\VS\VC98\Bin\cl.exe" gives "C:\VS\VC98\Include".
    return WithoutLastComponents(data.msvcCompiler, 2) + "\\Include";
}

std::string MsvcLib(const WizardData& data) {
    if (IsModernCompiler(Upper(data.msvcCompiler))) {
        const std::string folder = WithoutLastComponents(data.msvcCompiler, 1);
        // The target architecture is the name of cl.exe's folder: "C:\T\bin\Hostx64\x86\cl.exe"
        // gives "C:\T\lib\x86".
        const std::string target = folder.substr(folder.find_last_of('\\') + 1);
        return WithoutLastComponents(data.msvcCompiler, 4) + "\\lib\\" + target;
    }
    return WithoutLastComponents(data.msvcCompiler, 2) + "\\Lib";
}

// The result ends with ';' unless the cygwin part is added. The extra separator added by
// ComputeSettings is then dropped by Elements in the summary.
std::string GnuBin(const WizardData& data) {
    std::string bin;
    if (!data.mingwBin.empty()) bin += data.mingwBin + ";";
    if (!data.gccRoot.empty()) bin += data.gccRoot + "\\H-i586-cygwin32\\bin;";
    if (!data.cygwinRoot.empty()) bin += data.cygwinRoot + "\\cygwin-b20\\H-i586-cygwin32\\bin";
    return bin;
}

// MinGW-w64 finds its own headers and libraries: only the old layout names them.
std::string GnuInclude(const WizardData& data) {
    std::string include;
    if (!data.win32Root.empty()) include += data.win32Root + "\\include;";
    if (!data.gccRoot.empty()) include += data.gccRoot + "\\include;";
    if (!data.cygwinRoot.empty()) include += data.cygwinRoot + "\\cygwin-b20\\H-i586-cygwin32\\i586-cygwin32\\include";
    return include;
}

std::string GnuLib(const WizardData& data) {
    std::string lib;
    if (!data.win32Root.empty()) lib += data.win32Root + "\\lib;";
    if (!data.gccRoot.empty()) lib += data.gccRoot + "\\lib;";
    if (!data.cygwinRoot.empty()) lib += data.cygwinRoot + "\\cygwin-b20\\H-i586-cygwin32\\i586-cygwin32\\lib";
    return lib;
}

ComputedSettings ComputeSettings(const std::string& root, const WizardData& data, const EnvironmentPaths& environment) {
    ComputedSettings settings;
    switch (data.primary) {
    // The compiler's folders come before the inherited ones, so its tools are found first.
    case PrimaryCompiler::Msvc: settings.path = MsvcBin(data) + ";" + environment.path; break;
    case PrimaryCompiler::Gnu: settings.path = GnuBin(data) + ";" + environment.path; break;
    case PrimaryCompiler::None: settings.path = environment.path; break;
    }
    // The product's own include folders always lead the list, whichever compiler is chosen.
    settings.include = root + "\\Include;" + root + "\\QuilDAO\\Include;" + root + "\\QuilADO\\Include;";
    if (data.primary == PrimaryCompiler::Msvc) settings.include += MsvcInclude(data) + ";";
    if (data.primary == PrimaryCompiler::Gnu) settings.include += GnuInclude(data) + ";";
    settings.include += environment.include;
    settings.lib = root + "\\Lib;";
    if (data.primary == PrimaryCompiler::Msvc) settings.lib += MsvcLib(data) + ";";
    if (data.primary == PrimaryCompiler::Gnu) settings.lib += GnuLib(data) + ";";
    settings.lib += environment.lib;
    settings.win32Help = data.helpPath;
    return settings;
}

std::string SummaryText(const ComputedSettings& settings) {
    std::string text = "--- EXECUTABLE FILES PATH ---\r\n";
    for (const std::string& element : Elements(settings.path)) text += element + "\r\n";
    text += "--- INCLUDE FILES PATH ---\r\n";
    for (const std::string& element : Elements(settings.include)) text += element + "\r\n";
    text += "--- LIB FILES PATH ---\r\n";
    for (const std::string& element : Elements(settings.lib)) text += element + "\r\n";
    text += "--- Win32 HELP LOCATION ---\r\n" + settings.win32Help + "\r\n";
    return text;
}

std::string UnixPathOfWindows(std::string_view path) {
    if (path.size() < 2 || (path[0] != 'Z' && path[0] != 'z') || path[1] != ':') return std::string(path);
    std::string out(path.substr(2));
    std::replace(out.begin(), out.end(), '\\', '/');
    return out.empty() ? "/" : out;
}

std::vector<IniEntry> IniEntries(const std::string& root, const WizardData& data, const ComputedSettings& settings) {
    // Path and EXEPath both receive the same executable list.
    std::vector<IniEntry> entries = {
        {"General", "IncludePath", settings.include},
        {"General", "LibPath", settings.lib},
        {"General", "Path", settings.path},
        {"General", "EXEPath", settings.path},
        {"Help Files", "Category1", "Quillon Library Reference"},
        {"Help Files", "FileName1", root + "\\Help\\qcl.chm"},
        {"Help Files", "Category2", "Win32 Help"},
        {"Help Files", "FileName2", settings.win32Help},
    };
    if (data.primary == PrimaryCompiler::Msvc) entries.push_back({"General", "Compiler", "CL"});
    if (data.primary == PrimaryCompiler::Gnu) entries.push_back({"General", "Compiler", "GNU"});
    // The project builder compiles with MinGW-w64 from this section: the tools named by the
    // folder chosen, the product's headers and libraries as those tools see them.
    if (data.primary == PrimaryCompiler::Gnu && !data.mingwBin.empty()) {
        const bool unix = data.mingwIsUnix;
        const std::string bin = unix ? UnixPathOfWindows(data.mingwBin) + "/" : data.mingwBin + "\\";
        const std::string tool = bin + data.mingwToolPrefix;
        const std::string cxx = unix ? tool + "g++-posix" : tool + "g++";
        const auto dir = [&](const std::string& windowsPath) { return unix ? UnixPathOfWindows(windowsPath) : windowsPath; };
        entries.push_back({"Compiler", "Host", unix ? "unix" : "windows"});
        // The $(...) names stay in the text as placeholders.
        entries.push_back({"Compiler", "Compile",
                           cxx + " -std=c++20 -g $(IncludeDirs) -MMD -MF $(DepFile) -c $(Source) -o $(Object)"});
        entries.push_back({"Compiler", "Resource", tool + "windres $(IncludeDirs) -i $(Script) -o $(ResourceObject)"});
        entries.push_back({"Compiler", "Link", cxx + " -static -mwindows $(Objects) $(ResourceObject) -o $(Program) "
                                                     "$(LibraryDirs) $(Libraries)"});
        entries.push_back({"Compiler", "IncludeDirs", dir(root + "\\Include")});
        entries.push_back({"Compiler", "LibraryDirs", dir(root + "\\Lib")});
    }
    return entries;
}

std::vector<BuildRun> MsvcBuildRuns() {
    // Each pair is a heading line followed by the nmake command for one of four configurations.
    return {
        {" --- Win32 Debug --- \r\n", "nmake /a /f makefile.mak cfg=\"Win32 - Debug\""},
        {" --- Win32 Release --- \r\n", "nmake /a /f makefile.mak cfg=\"Win32 - Release\""},
        {" --- Win32 Debug Multithreaded --- \r\n", "nmake /a /f makefile.mak cfg=\"Win32 - Debug - MultiThreading\""},
        {" --- Win32 Release Multithreaded --- \r\n",
         "nmake /a /f makefile.mak cfg=\"Win32 - Release - MultiThreading\""},
    };
}

std::vector<BuildRun> GnuBuildRuns() {
    return {
        {" --- Win32 Debug --- \r\n", "make -f GNUMakefile cfg=\"GCC Win32 - Debug\""},
        {" --- Win32 Release --- \r\n", "make -f GNUMakefile cfg=\"GCC Win32 - Release\""},
    };
}

// Eleven is the length of "KITPREP.EXE". The rest is upper-cased, loses one closing quote, has
// control characters turned into spaces, and has runs of spaces collapsed and trimmed:
// "\"C:\X\kitprep.exe\"  /s\t/q" gives "/S /Q". A command line without the name gives empty.
std::string InstallerAfterProgram(std::string_view commandLine) {
    const std::string upper = Upper(commandLine);
    const size_t at = upper.find("KITPREP.EXE");
    if (at == std::string::npos) return std::string();
    std::string rest = upper.substr(at + 11);
    if (!rest.empty() && rest.front() == '"') rest.erase(0, 1);
    std::string cleaned;
    for (char c : rest) {
        const char plain = static_cast<unsigned char>(c) < 32 ? ' ' : c;
        if (plain == ' ' && (cleaned.empty() || cleaned.back() == ' ')) continue;
        cleaned += plain;
    }
    while (!cleaned.empty() && cleaned.back() == ' ') cleaned.pop_back();
    return cleaned;
}

// Both CR and LF end a line and empty lines are dropped, so "a\r\n\r\nb" gives {"a", "b"}.
std::vector<std::string> OutputLines(std::string_view piece) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < piece.size()) {
        const size_t end = std::min(piece.find_first_of("\r\n", start), piece.size());
        if (end > start) lines.emplace_back(piece.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace kitprep
