// libFuzzer target: any bytes through the class-tree parser, then every entry walked and
// the outline's promises checked (lines inside the text, bodies in order, look-ups that
// answer without reading out of bounds).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CppParser.h"
#include "OutlineDump.h"

using namespace quil::classtree;

namespace {

// Aborting on a failed check is what libFuzzer reports as a crash, and it keeps the input that
// caused it.
void Check(bool condition) {
    if (!condition) std::abort();
}

// A function's lines must lie in 1..lastLine with firstLine ≤ nameLine ≤ lastLine, and a non-empty
// detail must start with '('.
void CheckFunction(const FunctionEntry& f, std::int32_t lastLine) {
    Check(!f.name.empty());
    Check(f.line >= 1 && f.line <= lastLine);
    if (f.body.Exists()) {
        Check(f.body.firstLine >= 1 && f.body.firstLine <= f.body.nameLine);
        Check(f.body.nameLine <= f.body.lastLine && f.body.lastLine <= lastLine);
    }
    Check(f.detail.empty() || f.detail.front() == '(');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = SourceTextFromBytes(std::string(reinterpret_cast<const char*>(data), size));
    const SourceOutline outline = ParseCppSource(text);
    // Lines are counted as newlines plus one, so empty text has one line and "a\nb" has two.
    std::int32_t lastLine = 1;
    for (char c : text) lastLine += c == '\n';

    for (const ClassEntry& c : outline.classes) {
        Check(c.line >= 1 && c.line <= lastLine);
        Check(c.endLine >= 1 && c.endLine <= lastLine);
        for (const FunctionEntry& f : c.functions) CheckFunction(f, lastLine);
        for (const VariableEntry& v : c.variables) {
            Check(!v.name.empty());
            Check(v.line >= 1 && v.line <= lastLine);
        }
        // Every named class must be found again, both by its own name and by its qualified name.
        if (!c.name.empty()) Check(outline.FindClass(c.name) != nullptr);
        if (!c.name.empty()) Check(outline.FindClass(c.QualifiedName()) != nullptr);
    }
    for (const FreeFunction& f : outline.freeFunctions) CheckFunction(f.function, lastLine);
    // Probes run from -1 to lastLine+1 so lines outside the text are tried too; for example, 640
    // lines step by 11, which gives 59 probes.
    for (std::int32_t line = -1; line <= lastLine + 1; line += 1 + lastLine / 64) {
        const FunctionAtLine at = outline.FunctionContaining(line);
        // Getting no function is allowed, but a function that is returned must have a body that
        // contains the probed line.
        if (at) Check(at.function->body.Contains(line));
    }
    std::string dump;
    // Runs the dump writer, with details, over an outline built from arbitrary input.
    AppendOutlineDump(dump, "f", outline, DumpDetail::With);
    return 0;
}
