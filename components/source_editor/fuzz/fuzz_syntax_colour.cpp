// libFuzzer target: the colouring state machine over any text, in each language. The
// spans of a line lie inside it, in order, and the state it ends in is the one computed
// without spans; and after any edit, the states kept by Update are those a colouring of
// the whole new text gives, whether they were all computed before the edit or only some.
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
        const bool ends = colorizer.ColourLine(chars, colorizer.StartsInComment(line), spans);
        Check(ends == colorizer.EndsInComment(chars, colorizer.StartsInComment(line)));
        int after = 0;
        for (const Span& span : spans) {
            Check(span.start >= after && span.length >= 0);
            after = span.start + span.length;
            Check(after <= static_cast<int>(chars.size()));
        }
    }

    // Another colorizer knows only the states down to a line the input chooses.
    SyntaxColorizer partial;
    partial.SetLanguage(colorizer.GetLanguage());
    partial.Restart(static_cast<size_t>(buffer.LineCount()));
    partial.StartsInComment(buffer.Lines(), static_cast<int>(data[1]) % buffer.LineCount());

    int first = 0, last = 0;
    buffer.TakeChangedLines(&first, &last);
    // The edit goes in at a line the input chooses too.
    const Position at{static_cast<int>(data[0] / 3) % buffer.LineCount(), 0};
    buffer.Insert(at, edit);
    if (buffer.TakeChangedLines(&first, &last)) {
        colorizer.Update(buffer.Lines(), first, last);
        partial.Update(buffer.Lines(), first, last);
    }
    SyntaxColorizer fresh;
    fresh.SetLanguage(colorizer.GetLanguage());
    fresh.Reset(buffer.Lines());
    for (int line = 0; line < buffer.LineCount(); ++line) {
        Check(colorizer.StartsInComment(line) == fresh.StartsInComment(line));
        Check(partial.StartsInComment(buffer.Lines(), line) == fresh.StartsInComment(line));
    }
    return 0;
}
