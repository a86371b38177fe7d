// A text form of a SourceOutline, one line per class, member and free function:
//   [file TAB] line TAB kind TAB scope TAB name [TAB detail]
// kind is the class kind ("class", "struct", "union", "interface"; "definitions" for a
// class entry that only gathers out-of-line definitions), "function", "variable", or
// "body" for the separate place where a declared member is defined. detail is a
// function's parameter list, a variable's type or a class's bases. quilparse prints it
// and the parser's tests compare it with expected files.
#pragma once

#include <string>
#include <string_view>

#include "ClassModel.h"

namespace quil::classtree {

enum class DumpDetail { Without, With };

// file may be empty: then the file column is left out.
void AppendOutlineDump(std::string& out, std::string_view file, const SourceOutline& outline, DumpDetail detail);

}  // namespace quil::classtree
