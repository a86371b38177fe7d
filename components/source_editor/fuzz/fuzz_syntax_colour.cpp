// libFuzzer target: the colouring state machine over any text, in each language. The
// spans of a line lie inside it, in order; and after any edit, the states kept by Update
// are those a colouring of the whole new text gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "SyntaxColorizer.h"
#include "TextBuffer.h"

using namespace tintpad;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    SyntaxColorizer colorizer;
    colorizer.SetLanguage(static_cast<Language>(data[0] % 3));
    // The second byte cuts the rest into the text and an edit put in at its start.
    const std::size_t cut = 2 + (size - 2) * data[1] / 256;
    std::wstring text, edit;
    for (std::size_t i = 2; i < size; ++i) (i < cut ? edit : text) += static_cast<wchar_t>(data[i]);

    TextBuffer buffer;
    buffer.SetText(text);
    colorizer.Reset(buffer.Lines());
    std::vector<Span> spans;
    for (int line = 0; line < buffer.LineCount(); ++line) {
        const std::wstring_view chars = buffer.Line(line);
        colorizer.ColourLine(chars, colorizer.StartsInComment(line), spans);
        int after = 0;
        for (const Span& span : spans) {
            Check(span.start >= after && span.length >= 0);
            after = span.start + span.length;
            Check(after <= static_cast<int>(chars.size()));
        }
    }

    int first = 0, last = 0;
    buffer.TakeChangedLines(&first, &last);
    buffer.Insert(Position{0, 0}, edit);
    if (buffer.TakeChangedLines(&first, &last)) colorizer.Update(buffer.Lines(), first, last);
    SyntaxColorizer fresh;
    fresh.SetLanguage(colorizer.GetLanguage());
    fresh.Reset(buffer.Lines());
    for (int line = 0; line < buffer.LineCount(); ++line)
        Check(colorizer.StartsInComment(line) == fresh.StartsInComment(line));
    return 0;
}
