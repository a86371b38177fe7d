// The compilers' output read back: the headers a gcc dependency file names, and the file and
// line of an error or warning line, in gcc's form ("main.cpp:12:5: error: ...") and in
// MSVC's ("main.cpp(12): error C2065: ..."), so a double-click can open the place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quil::builder {

// The prerequisites of a make rule as gcc -MMD writes it ("obj/a.o: a.cpp a.h \" ...), in
// order, without the target; escaped spaces ("\ ") and "$$" read back. Several rules (-MP's
// empty ones) give their prerequisites one after another, each path once.
std::vector<std::string> ReadDependencyFile(std::string_view text);

enum class Severity { Error, Warning, Note };

struct SourceLocation {
    std::string file;  // as the compiler wrote it
    int line = 0;
    int column = 0;    // 0 when the line gives none
    Severity severity = Severity::Note;
    std::string message;
};

// The place a line of compiler output names, or none.
std::optional<SourceLocation> RecogniseLocation(std::string_view line);

}  // namespace quil::builder
