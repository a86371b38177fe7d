// The parameter tip's text: the declaration as shown, its wrapping into display lines that
// fit beside the cursor, and which part of it is the current parameter (drawn bold). Widths
// come from the caller, who measures in the editor's font.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quil::quickhelp {

inline constexpr std::size_t kMaxTipLines = 10;

// The declaration as the tip shows it: tabs as spaces, and a member's class qualifier (with
// whatever stands before it) left out — "void QuilWindow::Show(BOOL show)" shows as
// "Show(BOOL show)". A "::" elsewhere ("std::string Name(...)") stays.
std::string TipText(std::string_view declaration, std::string_view functionName);

// Display lines: a line wider than maxWidth is cut after the first comma from a third of
// its length on, the rest going to the next line; at most kMaxTipLines lines.
std::vector<std::string> WrapTip(std::string text, int maxWidth, const std::function<int(std::string_view)>& widthOf);

struct TipPiece {
    std::string text;
    bool bold = false;
};
using TipLine = std::vector<TipPiece>;

// The lines (each trimmed) in pieces, the current parameter (1-based, counted by the commas
// of the parameter list across all lines) bold with the comma after it; the last parameter
// ends before the list's closing parenthesis. A parameter number past the last one, or a
// text without a parameter list, leaves everything plain.
std::vector<TipLine> TipPieces(const std::vector<std::string>& lines, int currentParameter);

}  // namespace quil::quickhelp
