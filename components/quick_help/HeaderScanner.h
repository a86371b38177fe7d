// What the quick-help file records of one C or C++ header: its classes, structures and COM
// interfaces with their public members (read by the class-tree parser), and the free
// functions it declares or defines at file or namespace scope, which the class-tree parser
// leaves out since a project's tree shows only functions with bodies.
//
// The free-function scan reads the header the way the Windows headers are written: it
// knows their decoration macros (WINUSERAPI, WINAPI, DECLSPEC_IMPORT, STDAPI, WINOLEAPI_(type)
// ...) and keeps only the return type, the name and the parameters. The "A"/"W" pairs
// behind a generic name ("#define MessageBox __MINGW_NAME_AW(MessageBox)") give the
// generic name the declaration of the chosen variant.
#pragma once

#include <string_view>
#include <vector>

#include "QuickHelpFile.h"

namespace quil::quickhelp {

enum class CharacterSet { Ansi, Wide };  // which of the "A"/"W" pair a generic name stands for

// Free functions (scope = enclosing namespaces), and the aliases typedefs and generic
// names give to classes.
std::vector<QuickHelpRecord> ScanFreeFunctions(std::string_view text, CharacterSet set = CharacterSet::Ansi);

// Classes, aliases, members and free functions of one header.
std::vector<QuickHelpRecord> ExtractQuickHelp(std::string_view text, CharacterSet set = CharacterSet::Ansi);

// Sorts nothing; drops repeated records (a header read twice, both branches of a
// conditional) and aliases that name themselves or a class, keeping the first of each.
std::vector<QuickHelpRecord> WithoutRepeats(std::vector<QuickHelpRecord> records);

}  // namespace quil::quickhelp
