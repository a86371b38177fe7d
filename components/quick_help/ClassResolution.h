// Which class a name stands for in quick help: a library class the quick-help index knows,
// a class of the project, or the class of a variable of that name (a member of the file's
// classes, or declared in the current function).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quil::quickhelp {

// What class resolution asks of the editor's world; the editor implements it over the
// quick-help index, the project component and the document.
class ClassSources {
public:
    virtual ~ClassSources() = default;
    // The index's Lookup(name + "::") is not empty.
    virtual bool LibraryHasClass(std::string_view name) = 0;
    // A project class of that name among definitions, then implementations; when found the
    // editor keeps it as the found class.
    virtual bool FindProjectClass(std::string_view name) = 0;
    // The type of a variable of that name (see VariableTypeOf below), or empty.
    virtual std::string VariableType(std::string_view name) = 0;
};

// name -> the class name it resolves to, or empty.
std::string ResolveClass(std::string_view name, ClassSources& sources);

// A member variable's declared type as a class name: trailing "*" dropped, then the text
// after the last break character ("const CFoo*" -> "CFoo").
std::string ClassOfDeclaredType(std::string_view type);

// The scan of the current function for a local declaration of name: lines from the
// function's first line down to the cursor line; the first line holding name as a whole
// word gives the word before it ("CFoo* pFoo = ..." -> "CFoo"). Gives up with an empty
// result when the clock (microseconds) passes the deadline.
std::string TypeOfLocalVariable(const std::vector<std::string_view>& lines, std::string_view name,
                                const std::function<std::int64_t()>& clock, std::int64_t deadline);

// Local names for the member list: in each line (from the function's first line to the
// line before the cursor), the first word that starts with prefix (case-insensitively)
// right after a break character; at least two characters, each word once regardless of
// case, at most one word a line; strings do not count. Stops at the deadline.
std::vector<std::string> LocalNames(const std::vector<std::string_view>& lines, std::string_view prefix,
                                    const std::function<std::int64_t()>& clock, std::int64_t deadline);

// The time limit of the scans above, in microseconds.
inline constexpr std::int64_t kFunctionScanLimit = 150000;

}  // namespace quil::quickhelp
