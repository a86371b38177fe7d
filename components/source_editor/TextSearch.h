// Finding and replacing text in the editor's buffer (matches never span lines).
#pragma once

#include <string>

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

// Replaces every match (within from..to when limited) as one undo step; returns the count.
int ReplaceAll(TextBuffer& text, const std::wstring& what, const std::wstring& replacement, const FindOptions& options,
               bool withinRange, Position from, Position to);

}  // namespace tintpad
