/*
 * Computes where the member list and parameter tip stand, in pixels, from the caret, the row
 * height and the editor size, measuring text with the caller's widthOf. PlaceList and PlaceTip
 * each try below the caret's row first and otherwise go above it. TipX and TipSize supply the
 * tip's left edge and size for PlaceTip.
 */
#include "QuickHelpPlacement.h"

#include <algorithm>

#include "WordAnalysis.h"

namespace quil::quickhelp {

PixelPoint PlaceList(const EditorGeometry& editor, PixelSize list, std::string_view head, const TextWidth& widthOf) {
    PixelPoint at;
    // The list goes below when its bottom stays inside the editor. For example, with caret.y 200,
    // row 16, list 100 and height 300, the bottom would be 318, which is past 300, so y = 200 -
    // 100 - 2 = 98.
    if (editor.caret.y + list.height + editor.rowHeight + 2 <= editor.size.height)
        at.y = editor.caret.y + editor.rowHeight + 2;
    else
        at.y = editor.caret.y - list.height - 2;
    if (!head.empty()) {
        std::size_t b = LastBreak(head);
        // LastBreak is 0 when the head has no break, so the word starts at the margin. When the
        // head ends on a break character (b equals its size), the word starts at the caret.
        if (b == 0)
            at.x = editor.leftMargin;
        else if (b < head.size())
            at.x = widthOf(head.substr(0, b)) + editor.leftMargin;
        else
            at.x = editor.caret.x;
    }
    // Keeps the list inside the right edge, then at 0 or more, then moves it by editor.left into
    // the parent's coordinates.
    if (at.x + list.width > editor.size.width) at.x = editor.size.width - list.width;
    at.x = std::max(at.x, 0) + editor.left;
    return at;
}

PixelSize TipSize(const std::vector<std::string_view>& lines, int rowHeight, const TextWidth& widthOf) {
    int widest = 0;
    for (std::string_view line : lines) {
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        widest = std::max(widest, widthOf(line));
    }
    return PixelSize{widest + 5, rowHeight * int(lines.size()) + 2};
}

int TipX(const EditorGeometry& editor, std::string_view line, int column, std::string_view functionName,
         const TextWidth& widthOf) {
    // Converts the 1-based column to a count of characters before the cursor, clamped to the line.
    std::size_t cursor = std::min<std::size_t>(column < 1 ? 0 : std::size_t(column - 1), line.size());
    std::size_t name = functionName.empty() ? std::string_view::npos : line.substr(0, cursor).rfind(functionName);
    if (name == std::string_view::npos) return editor.caret.x;
    return editor.caret.x - widthOf(line.substr(name, cursor - name));
}

PixelPoint PlaceTip(const EditorGeometry& editor, int tipX, PixelSize tip) {
    PixelPoint at{std::max(tipX, 0), editor.caret.y + editor.rowHeight};
    // Unlike PlaceList, a tip touching the bottom edge exactly already moves above.
    if (at.y + tip.height >= editor.size.height) at.y = at.y - tip.height - editor.rowHeight;
    return at;
}

}  // namespace quil::quickhelp
