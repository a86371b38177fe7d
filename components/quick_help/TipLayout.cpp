/*
 * Turns a declaration into the parameter tip's lines. TipText drops a member's qualifier, WrapTip
 * splits the text at commas to fit maxWidth, and TipPieces marks the current parameter bold across
 * those lines. The caller runs them in that order and measures widths itself.
 */
#include "TipLayout.h"

#include <algorithm>

#include "WordAnalysis.h"

namespace quil::quickhelp {

namespace {

std::string TrimmedCopy(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

}  // namespace

std::string TipText(std::string_view declaration, std::string_view functionName) {
    std::string text(declaration);
    std::replace(text.begin(), text.end(), '\t', ' ');
    if (functionName.empty()) return text;
    // Only a "::" followed by the function name, optional spaces and "(" counts. Any other "::",
    // as in a return type, is skipped.
    for (std::size_t at = text.find("::"); at != std::string::npos; at = text.find("::", at + 2)) {
        std::size_t name = at + 2;
        if (text.compare(name, functionName.size(), functionName) != 0) continue;
        std::size_t after = name + functionName.size();
        while (after < text.size() && text[after] == ' ') ++after;
        if (after < text.size() && text[after] == '(') return text.substr(name);
    }
    return text;
}

std::vector<std::string> WrapTip(std::string text, int maxWidth, const std::function<int(std::string_view)>& widthOf) {
    std::vector<std::string> lines{std::move(text)};
    // A line that is cut is looked at again: its first part may still be too wide.
    for (std::size_t i = 0; i < lines.size() && lines.size() < kMaxTipLines;) {
        // The comma is searched for from a third of the line on, so the first part keeps at least
        // that much. A line too wide but without such a comma, or ending on it, stays whole.
        std::size_t comma = lines[i].find(',', lines[i].size() / 3);
        if (widthOf(lines[i]) <= maxWidth || comma == std::string::npos || comma + 1 >= lines[i].size()) {
            ++i;
            continue;
        }
        std::string rest = lines[i].substr(comma + 1);
        lines[i].resize(comma + 1);
        lines.insert(lines.begin() + std::ptrdiff_t(i) + 1, std::move(rest));
    }
    return lines;
}

std::vector<TipLine> TipPieces(const std::vector<std::string>& rawLines, int currentParameter) {
    std::vector<std::string> lines;
    std::string all;
    for (const std::string& line : rawLines) {
        lines.push_back(TrimmedCopy(line));
        all += lines.back();
    }
    // The bold span [boldStart, boldEnd) in the joined text.
    std::size_t boldStart = std::string::npos, boldEnd = std::string::npos;
    // Parameters are counted in the joined, trimmed lines. Brackets of any kind raise the depth,
    // and only commas at depth 1 separate parameters. For example, in "Show(int a, int b)" with
    // parameter 2, the comma moves start past it, and ")" ends the bold span as " int b".
    std::size_t open = all.find('(');
    if (open != std::string::npos && currentParameter >= 1) {
        int depth = 0, parameter = 1;
        std::size_t start = open + 1;
        for (std::size_t i = open; i < all.size(); ++i) {
            char c = all[i];
            if (c == '(' || c == '[' || c == '{' || c == '<') {
                ++depth;
            } else if (c == ')' || c == ']' || c == '}' || c == '>') {
                if (--depth == 0) {
                    // The last parameter's span stops before the closing bracket, while an earlier
                    // one includes its comma.
                    if (parameter == currentParameter) boldStart = start, boldEnd = i;
                    break;
                }
            } else if (c == ',' && depth == 1) {
                if (parameter == currentParameter) {
                    boldStart = start, boldEnd = i + 1;
                    break;
                }
                ++parameter;
                start = i + 1;
            }
        }
    }
    // Each line covers [lineStart, lineEnd) of the joined text. add clips the bold span to it, so
    // a parameter split over two lines is bold in both.
    std::vector<TipLine> pieces;
    std::size_t lineStart = 0;
    for (const std::string& line : lines) {
        TipLine out;
        std::size_t lineEnd = lineStart + line.size();
        auto add = [&](std::size_t from, std::size_t to, bool bold) {
            from = std::max(from, lineStart), to = std::min(to, lineEnd);
            if (from < to) out.push_back(TipPiece{line.substr(from - lineStart, to - from), bold});
        };
        if (boldStart == std::string::npos) {
            add(lineStart, lineEnd, false);
        } else {
            add(lineStart, boldStart, false);
            add(boldStart, boldEnd, true);
            add(boldEnd, lineEnd, false);
        }
        pieces.push_back(std::move(out));
        lineStart = lineEnd;
    }
    return pieces;
}

}  // namespace quil::quickhelp
