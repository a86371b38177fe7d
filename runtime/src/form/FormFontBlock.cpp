/*
 * Collects a font's properties from the few lines after the one that opens it into a FontBlock,
 * leaving the defaults for any property it does not find.
 */
#include "quil/form/FormFontBlock.h"

#include <algorithm>
#include <cstring>

namespace quil::form {

FontBlock ReadFontBlock(const FormText& text, int beginLine) {
    FontBlock font;
    const int last = beginLine + 7 < text.LineCount() ? beginLine + 7 : text.LineCount();
    for (int number = beginLine + 1; number <= last; ++number) {
        const Line& line = text.LineAt(number);
        // Non-property lines are skipped rather than ending the scan.
        if (line.kind != LineClass::Property) continue;
        // Face names keep at most 31 bytes, and the weight below is held to the range 0 to 1000.
        if (std::strcmp(line.key, "FaceName") == 0) font.faceName.assign(line.value, strnlen(line.value, 31));
        else if (std::strcmp(line.key, "Italic") == 0) font.italic = LeadingInteger(line.value) != 0;
        else if (std::strcmp(line.key, "Underline") == 0) font.underline = LeadingInteger(line.value) != 0;
        else if (std::strcmp(line.key, "StrikeOut") == 0) font.strikeOut = LeadingInteger(line.value) != 0;
        else if (std::strcmp(line.key, "Height") == 0) font.height = LeadingInteger(line.value);
        else if (std::strcmp(line.key, "Weight") == 0) font.weight = std::clamp(LeadingInteger(line.value), 0, 1000);
    }
    return font;
}

}  // namespace quil::form
