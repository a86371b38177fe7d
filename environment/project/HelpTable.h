// The table of help files an add-in answers when asked for them: rows of the text shown
// and the tag (the help file), as a two-dimensional array numbered from 1.
#pragma once

#include <string>
#include <vector>

#include "base/ComVariant.h"

struct HelpTableRow {
    std::wstring caption;
    std::wstring file;
};

// The rows of the answer; none when it is no two-dimensional array.
std::vector<HelpTableRow> ReadHelpTable(const ComVariant& answer);
