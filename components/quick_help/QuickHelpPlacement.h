// Where the member list and the parameter tip stand beside the cursor, in pixels of the
// editor's client area. The caller measures text in the editor's font (widthOf) and hands
// in the caret and the sizes.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace quil::quickhelp {

using TextWidth = std::function<int(std::string_view)>;

struct PixelPoint {
    int x = 0;
    int y = 0;
};

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct EditorGeometry {
    PixelPoint caret;      // the caret's top left
    int rowHeight = 0;     // height of a text row ("jg8" in the editor font)
    int leftMargin = 0;    // where text starts
    int left = 0;          // the editor's own left edge in its parent, where the list lives
    PixelSize size;        // the editor's client area
};

// The list's top left in the parent: below the line when it fits, else above it; from the
// start of the word being typed (head: the line up to the cursor), kept inside the editor.
PixelPoint PlaceList(const EditorGeometry& editor, PixelSize list, std::string_view head, const TextWidth& widthOf);

// The tip's size for its display lines (widest trimmed line + 5, rows + 2).
PixelSize TipSize(const std::vector<std::string_view>& lines, int rowHeight, const TextWidth& widthOf);

// The x where the tip's text begins: under the function name's last occurrence before the
// cursor (or the line end), so the tip lines up with the call.
int TipX(const EditorGeometry& editor, std::string_view line, int column, std::string_view functionName,
         const TextWidth& widthOf);

// A new tip's top left: below the line when it fits, else above it; never left of 0.
PixelPoint PlaceTip(const EditorGeometry& editor, int tipX, PixelSize tip);

}  // namespace quil::quickhelp
