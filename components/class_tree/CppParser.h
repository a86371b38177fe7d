// The class-tree parser: reads C++ (and C) source text without a compiler and tells which
// classes, structs, unions and COM interfaces it holds, their member functions and
// variables, the member functions defined out of line ("void CFoo::Bar() {...}"), and the
// free functions with bodies, all with their lines.
//
// It is tolerant by design: it expects half-typed code, unknown macros and both branches of
// preprocessor conditionals. Whatever confuses it costs at most the declaration it is in;
// it picks up again at the next ";" or "}" at the right depth, or at a line that starts a
// new declaration. The Windows headers' COM idioms (MIDL_INTERFACE, DECLARE_INTERFACE_,
// STDMETHOD, PURE, THIS_, __declspec, calling conventions) are read the way the compiler
// sees them after preprocessing.
//
// Cost is linear in the text: one pass over the tokens, function bodies skipped by
// counting braces, no allocation per token.
#pragma once

#include <string>
#include <string_view>

#include "ClassModel.h"

namespace quil::classtree {

SourceOutline ParseCppSource(std::string_view text);

// Turns file bytes into the UTF-8 text the parser reads: a UTF-8 byte-order mark is
// dropped, UTF-16 text (with its mark) is converted; other bytes pass unchanged (ANSI
// text parses as well, since only ASCII is significant to C++).
std::string SourceTextFromBytes(std::string bytes);

}  // namespace quil::classtree
