// The text rules of the parameter tip and of completion: which call the cursor is in,
// which parameter it is at, and what choosing a member-list entry writes into the line.
#pragma once

#include <string>
#include <string_view>

namespace quil::quickhelp {

// The call enclosing the end of head (the text before the cursor): the name before its
// unclosed "(". kBalanced when every "(" is closed, kInString when head ends inside a
// string, "" when there is no name to take.
inline constexpr std::string_view kBalanced = "__";
inline constexpr std::string_view kInString = "_s";
std::string FindFunction(std::string_view head);

// Commas at the call's own depth after the first occurrence of functionName and its "(",
// or -1 when the name or "(" is missing or the text ends inside quotes. The current
// parameter is the count + 1. Commas inside nested parentheses, brackets and braces
// ("f({1, 2}, x)") belong to the inner expression.
int CountParams(std::string_view text, std::string_view functionName);

// The text a chosen list entry puts in place of the typed word: the name, without the
// class, the parameters or a leading type or kind ("bool QuilWindow::Show(int)" -> "Show",
// "LONG RECT::left" -> "left", "struct RECT" -> "RECT").
std::string CompletionText(std::string_view entry, std::string_view typed);

struct ReplacedLine {
    std::string line;
    int column = 1;  // where the cursor goes: after the inserted text
};

// Puts the completion in place of the typed part before the cursor and the rest of the
// word after it; with nothing typed it is inserted at the cursor.
ReplacedLine ReplaceCurrentWord(std::string_view line, int column, std::string_view typed, std::string_view entry);

}  // namespace quil::quickhelp
