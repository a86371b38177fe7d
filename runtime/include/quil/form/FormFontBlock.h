// The font block of a form description: the lines after "Font= BeginFont" read into plain
// values, apart from the font object made of them, so that any text can be read here alone.
#pragma once

#include <string>

#include "quil/form/FormText.h"

namespace quil::form {

struct FontBlock {
    std::string faceName;  // at most 31 characters, as a LOGFONT holds
    bool italic = false, underline = false, strikeOut = false;
    int height = 0;        // pixels; negative is the character height
    int weight = 0;        // 0..1000, as a font's weight goes
};

// Reads the seven lines after beginLine; keys missing from them stay 0.
FontBlock ReadFontBlock(const FormText& text, int beginLine);

}  // namespace quil::form
