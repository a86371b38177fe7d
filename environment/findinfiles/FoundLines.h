// The lines of a file's text that hold the searched text, found with the editor's own search
// and numbered as the editor numbers them (CR LF, LF and CR each end a line). A line is
// reported once however many matches it holds. Portable.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "TextSearch.h"

namespace findinfiles {

// Calls found (line from 1, the line's text without its ending) for each line with a match,
// in order, until it returns false; returns the number of lines reported.
int ForEachFoundLine(std::wstring_view text, const std::wstring& what, const tintpad::FindOptions& options,
                     const std::function<bool(int line, std::wstring_view lineText)>& found);

}  // namespace findinfiles
