/*
 * Checks the wizard's portable rules as tables: each case feeds a plain input to one free function
 * and compares the result, streaming the failing input into the message. Nothing here needs a
 * window, the registry or a file. The expected strings therefore double as worked examples of the
 * level, path, summary and configuration-file rules. Every ComputeSettings call takes kRoot or a
 * Z: root as the product root, and kEnvironment as the inherited Path, Include and Lib.
 */
#include <gtest/gtest.h>

#include "WizardSettings.h"

namespace kitprep {
namespace {

// Every computed Path, Include and Lib below ends with these three values, so the part before them
// in an expected string is what the compiler and the product added.
const EnvironmentPaths kEnvironment{"C:\\Windows", "C:\\Sdk\\Include", "C:\\Sdk\\Lib"};
const std::string kRoot = "C:\\Quillon";

// The level rises at 4.72.3110, so 4.72.3109 and 4.71.9999 fall short while 4.80 is level 1. Any
// major version of 5 or more, 11 included, is level 2. Text that does not parse, empty text
// included, is level 0.
TEST(WizardRules, InternetExplorerLevels) {
    const struct {
        const char* version;
        int level;
    } cases[] = {
        {"4.72.3110.8", 1}, {"4.72.3109", 0}, {"5.0.2314", 2}, {"4.71.9999", 0}, {"3.2.1", 0},
        {"11.0.9600.19036", 2}, {"", 0}, {"garbage", 0}, {"4.80", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(IeLevel(c.version), c.level) << c.version;
}

// A trailing backslash is dropped except right after a drive colon, so "C:\" keeps it. The
// compiler cases accept either letter case and both layouts, but refuse link.exe in the right
// folder and cl.exe in an unrelated one.
TEST(WizardRules, FoldersAndCompilerPaths) {
    EXPECT_EQ(TrimFolder("C:\\"), "C:\\");
    EXPECT_EQ(TrimFolder("C:\\cygnus\\"), "C:\\cygnus");
    EXPECT_EQ(TrimFolder("C:\\cygnus"), "C:\\cygnus");
    EXPECT_EQ(WithoutLastComponents("C:\\a\\b\\c", 2), "C:\\a");

    const struct {
        const char* path;
        bool compiler;
    } cases[] = {
        {"C:\\Program Files\\Microsoft Visual Studio\\VC98\\Bin\\CL.EXE", true},
        {"c:\\vs\\vc98\\bin\\cl.exe", true},
        {"C:\\VS\\VC\\Tools\\MSVC\\14.38.33130\\bin\\Hostx86\\x86\\cl.exe", true},
        {"C:\\VS\\VC\\Tools\\MSVC\\14.38.33130\\bin\\Hostx86\\x86\\link.exe", false},
        {"C:\\tools\\cl.exe", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsCompilerPath(c.path), c.compiler) << c.path;
}

// All three folders come from the compiler path. For the old layout, dropping CL.EXE, Bin and VC98
// leaves C:\VS, which gives Common\MSDev98\Bin. For the new layout, dropping cl.exe, x86, Hostx86
// and bin leaves the version folder, which gives include and lib\x86.
TEST(WizardRules, CompilerSettingsForEachLayout) {
    WizardData vc6;
    vc6.msvcCompiler = "C:\\VS\\VC98\\Bin\\CL.EXE";
    EXPECT_EQ(MsvcBin(vc6), "C:\\VS\\VC98\\Bin;C:\\VS\\Common\\MSDev98\\Bin");
    EXPECT_EQ(MsvcInclude(vc6), "C:\\VS\\VC98\\Include");
    EXPECT_EQ(MsvcLib(vc6), "C:\\VS\\VC98\\Lib");

    WizardData current;
    current.msvcCompiler = "C:\\VS\\VC\\Tools\\MSVC\\14.38\\bin\\Hostx86\\x86\\cl.exe";
    EXPECT_EQ(MsvcBin(current), "C:\\VS\\VC\\Tools\\MSVC\\14.38\\bin\\Hostx86\\x86");
    EXPECT_EQ(MsvcInclude(current), "C:\\VS\\VC\\Tools\\MSVC\\14.38\\include");
    EXPECT_EQ(MsvcLib(current), "C:\\VS\\VC\\Tools\\MSVC\\14.38\\lib\\x86");

    // With only the gcc root set, each GNU list keeps the semicolon where the Cygwin part would
    // follow.
    WizardData gccOnly;
    gccOnly.gccRoot = "C:\\gcc";
    EXPECT_EQ(GnuBin(gccOnly), "C:\\gcc\\H-i586-cygwin32\\bin;");  // the trailing ";" stays
    EXPECT_EQ(GnuInclude(gccOnly), "C:\\gcc\\include;");
    EXPECT_EQ(GnuLib(gccOnly), "C:\\gcc\\lib;");

    WizardData old;
    old.cygwinRoot = "C:\\cygnus";
    old.gccRoot = "C:\\gcc";
    old.win32Root = "C:\\w32";
    EXPECT_EQ(GnuBin(old), "C:\\gcc\\H-i586-cygwin32\\bin;C:\\cygnus\\cygwin-b20\\H-i586-cygwin32\\bin");
    EXPECT_EQ(GnuInclude(old),
              "C:\\w32\\include;C:\\gcc\\include;C:\\cygnus\\cygwin-b20\\H-i586-cygwin32\\i586-cygwin32\\include");
    EXPECT_EQ(GnuLib(old), "C:\\w32\\lib;C:\\gcc\\lib;C:\\cygnus\\cygwin-b20\\H-i586-cygwin32\\i586-cygwin32\\lib");

    // A MinGW-w64 folder adds only to Path, again with a trailing semicolon; its Include list is
    // empty.
    WizardData mingw;
    mingw.mingwBin = "C:\\msys64\\mingw32\\bin";
    EXPECT_EQ(GnuBin(mingw), "C:\\msys64\\mingw32\\bin;");
    EXPECT_EQ(GnuInclude(mingw), "");

    // Availability is a bit set: 1 for MSVC, 2 for GNU whichever layout set it, 3 for both, and 0
    // for a default WizardData.
    const struct {
        const WizardData* data;
        int availability;
    } availability[] = {{&vc6, 1}, {&gccOnly, 2}, {&mingw, 2}, {&old, 2}};
    for (const auto& a : availability) EXPECT_EQ(CompilerAvailability(*a.data), a.availability);
    WizardData both = vc6;
    both.mingwBin = mingw.mingwBin;
    EXPECT_EQ(CompilerAvailability(both), 3);
    EXPECT_EQ(CompilerAvailability(WizardData{}), 0);
}

TEST(WizardRules, PathsSummaryAndConfigurationFile) {
    // No compiler: the product's own folders, then the environment's; no Compiler key.
    WizardData none;
    // With no compiler, Path is the environment's alone, while Include and Lib put the product's
    // folders first.
    ComputedSettings settings = ComputeSettings(kRoot, none, kEnvironment);
    EXPECT_EQ(settings.path, "C:\\Windows");
    EXPECT_EQ(settings.include,
              "C:\\Quillon\\Include;C:\\Quillon\\QuilDAO\\Include;C:\\Quillon\\QuilADO\\Include;C:\\Sdk\\Include");
    EXPECT_EQ(settings.lib, "C:\\Quillon\\Lib;C:\\Sdk\\Lib");
    std::vector<IniEntry> entries = IniEntries(kRoot, none, settings);
    for (const IniEntry& entry : entries) EXPECT_NE(entry.key, "Compiler");

    WizardData msvc;
    msvc.msvcCompiler = "C:\\VS\\VC98\\Bin\\CL.EXE";
    msvc.helpPath = "C:\\MSDN\\msdnvs6a.col";
    msvc.primary = PrimaryCompiler::Msvc;
    // The MSVC folders go between the product's and the environment's, as in Lib = root\Lib, then
    // VC98\Lib, then Sdk\Lib.
    settings = ComputeSettings(kRoot, msvc, kEnvironment);
    EXPECT_EQ(settings.path, "C:\\VS\\VC98\\Bin;C:\\VS\\Common\\MSDev98\\Bin;C:\\Windows");
    EXPECT_EQ(settings.lib, "C:\\Quillon\\Lib;C:\\VS\\VC98\\Lib;C:\\Sdk\\Lib");
    // The summary splits each list at its semicolons and writes one entry per CRLF-ended line
    // under the list's heading, with the help file last.
    EXPECT_EQ(SummaryText(settings),
              "--- EXECUTABLE FILES PATH ---\r\nC:\\VS\\VC98\\Bin\r\nC:\\VS\\Common\\MSDev98\\Bin\r\nC:\\Windows\r\n"
              "--- INCLUDE FILES PATH ---\r\nC:\\Quillon\\Include\r\nC:\\Quillon\\QuilDAO\\Include\r\n"
              "C:\\Quillon\\QuilADO\\Include\r\nC:\\VS\\VC98\\Include\r\nC:\\Sdk\\Include\r\n"
              "--- LIB FILES PATH ---\r\nC:\\Quillon\\Lib\r\nC:\\VS\\VC98\\Lib\r\nC:\\Sdk\\Lib\r\n"
              "--- Win32 HELP LOCATION ---\r\nC:\\MSDN\\msdnvs6a.col\r\n");
    entries = IniEntries(kRoot, msvc, settings);
    // An MSVC primary yields nine entries: the sixth names the product's help file and the last is
    // General/Compiler=CL.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries[5].value, "C:\\Quillon\\Help\\qcl.chm");
    EXPECT_EQ(entries[8].section + "/" + entries[8].key + "=" + entries[8].value, "General/Compiler=CL");

    // The cross compiler under Wine: the builder's section names the Unix tools and paths.
    WizardData cross;
    cross.mingwBin = "Z:\\usr\\bin";
    cross.mingwIsUnix = true;
    cross.mingwToolPrefix = "i686-w64-mingw32-";
    cross.primary = PrimaryCompiler::Gnu;
    // The MinGW list's trailing semicolon survives the join, hence the empty entry before
    // C:\Windows.
    settings = ComputeSettings("Z:\\opt\\Quillon", cross, kEnvironment);
    EXPECT_EQ(settings.path, "Z:\\usr\\bin;;C:\\Windows");
    entries = IniEntries("Z:\\opt\\Quillon", cross, settings);
    // Collects the Compiler section as key=value lines, so that a single find can check two
    // adjacent keys in order.
    std::string compiler;
    for (const IniEntry& entry : entries)
        if (entry.section == "Compiler") compiler += entry.key + "=" + entry.value + "\n";
    EXPECT_NE(compiler.find("Host=unix\n"), std::string::npos) << compiler;
    EXPECT_NE(compiler.find("Compile=/usr/bin/i686-w64-mingw32-g++-posix -std=c++20"), std::string::npos) << compiler;
    EXPECT_NE(compiler.find("Resource=/usr/bin/i686-w64-mingw32-windres "), std::string::npos) << compiler;
    EXPECT_NE(compiler.find("IncludeDirs=/opt/Quillon/Include\nLibraryDirs=/opt/Quillon/Lib\n"), std::string::npos)
        << compiler;
}

// Only the text after the wizard's own program name counts: it comes back upper-cased, with the
// tab and doubled spaces collapsed. A line with nothing after the name, or naming another program,
// yields an empty string.
TEST(WizardRules, TheInstallerNamedAfterTheWizard) {
    const struct {
        const char* commandLine;
        const char* installer;
    } cases[] = {
        {"C:\\Q\\Bin\\Kitprep.exe ie4setup.exe", "IE4SETUP.EXE"},
        {"\"C:\\Q\\Bin\\KITPREP.EXE\"  msxml\t setup.exe  ", "MSXML SETUP.EXE"},
        {"kitprep.exe", ""},
        {"C:\\other.exe /q", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InstallerAfterProgram(c.commandLine), c.installer) << c.commandLine;
}

// A piece without a line end is kept whole, and bare line ends yield nothing. The GNU build has
// two runs, and MSVC's fourth run is the multithreaded release nmake.
TEST(WizardRules, OutputPiecesAreSplitAtLineEnds) {
    EXPECT_EQ(OutputLines("a.cpp\r\nb.cpp\r\n"), (std::vector<std::string>{"a.cpp", "b.cpp"}));
    EXPECT_EQ(OutputLines("half a li"), (std::vector<std::string>{"half a li"}));
    EXPECT_EQ(OutputLines("\n\r\n"), (std::vector<std::string>{}));
    EXPECT_EQ(GnuBuildRuns().size(), 2u);
    EXPECT_EQ(MsvcBuildRuns()[3].command, "nmake /a /f makefile.mak cfg=\"Win32 - Release - MultiThreading\"");
}

}  // namespace
}  // namespace kitprep
