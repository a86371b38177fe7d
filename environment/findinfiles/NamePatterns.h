// Which file names a find-in-files search looks at: the extension box's list of name
// patterns ("*.cpp;*.h"), matched without regard to case. Portable.
//
// Wildcards: "*" any run of characters (also none), "?" any one character, "#" one digit,
// "[abc]" / "[a-z]" one character of the list, "[!abc]" one character not in it. Any other
// character stands for itself. "*.*" matches every name, also one without a dot.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace findinfiles {

// The box's text split at ";" into trimmed, upper-cased patterns in the order typed; an
// empty text means every file ("*.*"), empty pieces add nothing.
std::vector<std::wstring> SplitPatternList(std::wstring_view text);

// Whether the name matches the pattern (both compared upper-cased).
bool MatchesNamePattern(std::wstring_view name, std::wstring_view pattern);

bool MatchesAnyPattern(std::wstring_view name, const std::vector<std::wstring>& patterns);

}  // namespace findinfiles
