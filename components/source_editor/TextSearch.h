// Finding and replacing text in the editor's buffer (matches never span lines).
#pragma once

#include <string>
#include <string_view>

#include "TextBuffer.h"

namespace tintpad {

struct FindOptions {
    bool wholeWord = false;
    bool matchCase = false;
    bool down = true;
};

// The first match after from (down) or the last one before it (up), wrapping around the
// text once. False when there is none.
bool FindNext(const TextBuffer& text, const std::wstring& what, Position from, const FindOptions& options,
              Position* start, Position* end);

// The first match at or after from in a whole text (read as the editor reads it: no match
// spans a line break, and a line break is no word character), or npos. Searching files,
// this saves splitting a text into lines that hold no match.
size_t FindInText(std::wstring_view text, size_t from, const std::wstring& what, const FindOptions& options);

// Replaces every match (within from..to when limited) as one undo step; returns the count.
int ReplaceAll(TextBuffer& text, const std::wstring& what, const std::wstring& replacement, const FindOptions& options,
               bool withinRange, Position from, Position to);

}  // namespace tintpad
