/*
 * Finds each match with FindInText and turns its position into a line number and the line's text,
 * counting the breaks only between the current line's start and the new match.
 */
#include "FoundLines.h"

namespace findinfiles {
namespace {

bool IsBreak(wchar_t c) { return c == L'\n' || c == L'\r'; }

}  // namespace

int ForEachFoundLine(std::wstring_view text, const std::wstring& what, const tintpad::FindOptions& options,
                     const std::function<bool(int line, std::wstring_view lineText)>& found) {
    int reported = 0;
    int line = 1;
    size_t lineStart = 0;  // where line begins
    size_t at = tintpad::FindInText(text, 0, what, options);
    while (at != std::wstring_view::npos) {
        // Count the line breaks between the current line's start and the match.
        for (size_t i = lineStart; i < at; ++i) {
            if (!IsBreak(text[i])) continue;
            // CR LF is one break: the LF is skipped so the line is counted once.
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
            ++line;
            lineStart = i + 1;
        }
        size_t lineEnd = at;
        while (lineEnd < text.size() && !IsBreak(text[lineEnd])) ++lineEnd;
        ++reported;
        if (!found(line, text.substr(lineStart, lineEnd - lineStart))) break;
        if (lineEnd == text.size()) break;
        at = tintpad::FindInText(text, lineEnd, what, options);
    }
    return reported;
}

}  // namespace findinfiles
