// How projects are compiled, resourced and linked: the [Compiler] section of
// "RAravevi.INI" (the configuration tool writes it), or a default found on the machine.
//
//   [Compiler]
//   Host=unix                ; unix: the tools are Unix programs, run through /bin/sh (Quillon
//                            ; under Wine); windows: Windows programs, run with pipes
//   Compile=x86_64-w64-mingw32-g++-posix -std=c++20 -g $(IncludeDirs) -MMD -MF $(DepFile) -c $(Source) -o $(Object)
//   Resource=x86_64-w64-mingw32-windres $(IncludeDirs) -i $(Script) -o $(ResourceObject)
//   Link=x86_64-w64-mingw32-g++-posix -static -mwindows $(Objects) $(ResourceObject) -o $(Program) $(LibraryDirs) $(Libraries)
//   IncludeDirs=/opt/quillon/runtime/include      ; ";"-separated, as the tools see them
//   LibraryDirs=/opt/quillon/lib
//   Libraries=quildb;quilrt;quilformtext;ole32;oleaut32;uuid;gdi32;user32;odbc32
//   IncludeOption=-I$(Dir)   LibraryDirOption=-L$(Dir)   LibraryOption=-l$(Lib)
//   ObjectExtension=.o       ResourceObjectExtension=.o
//   Dependencies=gcc         ; gcc: read the -MMD files; none: any header change rebuilds all
//   OutputFolder=obj         ; objects and the resource script, inside the project's folder
//
// Every key is optional; a missing one keeps the default's value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "IniText.h"

namespace quil::builder {

enum class ToolHost {
    Unix,     // Unix programs: run through /bin/sh, their output followed in files
    Windows,  // Windows programs: run directly, their output read from a pipe
};

enum class DependencyStyle { Gcc, None };

struct CompilerConfig {
    ToolHost host = ToolHost::Windows;
    std::string compile;
    std::string resource;
    std::string link;
    std::vector<std::string> includeDirs;
    std::vector<std::string> libraryDirs;
    std::vector<std::string> libraries;
    std::string includeOption = "-I$(Dir)";
    std::string libraryDirOption = "-L$(Dir)";
    std::string libraryOption = "-l$(Lib)";
    std::string objectExtension = ".o";
    std::string resourceObjectExtension = ".o";
    DependencyStyle dependencies = DependencyStyle::Gcc;
    std::string outputFolder = "obj";
    // Where the settings came from, for the output window: the file, or "the default".
    std::string origin;
};

// What the default is built from: the machine's facts, found by the Windows side.
struct ToolchainFacts {
    bool underWine = false;
    bool win64 = false;
    std::vector<std::string> includeDirs;  // the runtime's headers, as the tools see them
    std::vector<std::string> libraryDirs;  // the runtime's libraries
    // Whether libquildb.a (the database wrappers with SQLite) lies beside the runtime's library:
    // only then do the default libraries name it, so that a tree without it still links.
    bool databaseLibrary = false;
};

// The mingw-w64 cross compiler of the program's own architecture under Wine; MinGW's g++
// from the path on Windows.
CompilerConfig DefaultCompilerConfig(const ToolchainFacts& facts);

// The [Compiler] section over the default: each key present replaces the default's value.
CompilerConfig ReadCompilerConfig(const IniText& ini, const CompilerConfig& defaults);

// A ";"-separated list, items trimmed, empty ones dropped.
std::vector<std::string> SplitList(std::string_view text);

// The help files the configuration lists ([Help] Count, Caption1/File1 ..., then the
// wizard's [Help Files] Category1/FileName1 ...): caption and path.
struct HelpFileEntry {
    std::string caption;
    std::string path;
};
std::vector<HelpFileEntry> ReadHelpFiles(const IniText& ini);

// Whether a class or word belongs to the runtime library: its classes are named "Quil..."
// and the rest of it lives in the namespace quil.
bool IsRuntimeName(std::string_view word);

// The listed help file that documents a class or word: the runtime library's reference
// (listed as "Quillon Library Reference", or a file named qcl.chm) for a runtime name, the
// Win32 help (listed as "Win32 Help") for any other; empty when the list has none.
std::string HelpFileForWord(const std::vector<HelpFileEntry>& files, std::string_view word);

// The runtime library reference's file name.
inline constexpr std::string_view kRuntimeReferenceFile = "qcl.chm";

}  // namespace quil::builder
