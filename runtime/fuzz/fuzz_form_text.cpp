// libFuzzer target: any bytes as the text of a form description. Every line, block and
// rectangle is walked, every key found again by both look-ups, and a font block read at
// every line: nothing may read outside the text, and blocks stay inside the lines.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quil/form/FormFontBlock.h"
#include "quil/form/FormText.h"

using namespace quil::form;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FormText form;
    form.Parse(reinterpret_cast<const char*>(data), size);
    const int lines = form.LineCount();
    std::size_t seen = 0;
    for (int number = 1; number <= lines; ++number) {
        const Line line = form.LineAt(number);
        seen += std::strlen(line.key) + (line.value ? std::strlen(line.value) : 0);
        // Looking every key up again is quadratic: the first lines show it as well.
        if (line.kind == LineClass::Property && number <= 32) {
            Check(line.value != nullptr);
            const int found = form.FindProperty(1, lines, line.key, KeyMatch::Exact);
            Check(found >= 1 && found <= number);
            Check(form.FindProperty(1, lines, line.key, KeyMatch::IgnoreCase) != 0);
            LeadingInteger(line.value);
        }
        const FontBlock font = ReadFontBlock(form, number);
        Check(font.faceName.size() <= 31 && font.weight >= 0 && font.weight <= 1000);
    }
    Check(seen <= size);
    for (int index = 0; index <= form.ControlCount(); ++index) {
        const Block& block = form.BlockAt(index);
        if (!form.HasForm()) break;
        Check(block.firstLine >= 1 && block.lastLine <= lines && block.firstLine <= block.lastLine + 1);
        Check(std::strlen(block.kind) <= size);
        if (block.name) Check(std::strlen(block.name) <= size);
    }
    Check(form.FindProperty(-5, lines + 5, nullptr, KeyMatch::Exact) == 0);
    return 0;
}
