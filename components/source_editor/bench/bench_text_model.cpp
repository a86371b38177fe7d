// The editor's text model on a generated C++ file of 100,000 lines (about 4 MB): decoding
// and splitting, colouring every line, a keystroke at line 50,000 against one in a
// 100-line file (with the recolouring it causes), and the memory the model takes. The
// window control's painting is measured separately once the control exists.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "SyntaxColorizer.h"
#include "TextBuffer.h"
#include "TextFile.h"

using namespace tintpad;

namespace {

// Builds the test file as single bytes, one line shape per value of i % 8: a line comment, a
// function head, a block comment closed on its own line, a string, a hex number, a preprocessor
// line, a character literal and a closing brace, each ended by CRLF. The reserve of 42 bytes a
// line only sizes the first allocation; longer lines just make the string grow.
std::string GenerateSource(int lines) {
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 42);
    for (int i = 0; i < lines; ++i) {
        switch (i % 8) {
        case 0: text += "// Function number " + std::to_string(i) + " scales a value and checks its range\r\n"; break;
        case 1: text += "static int compute_" + std::to_string(i) + "(int value) {\r\n"; break;
        case 2: text += "    /* scale the value */ int result = value * 42;\r\n"; break;
        case 3: text += "    const char* name = \"item " + std::to_string(i) + "\";\r\n"; break;
        case 4: text += "    if (result > 0x7FFF) return -1;\r\n"; break;
        case 5: text += "#ifdef TRACE\r\n"; break;
        case 6: text += "    return result + 'a' - compute_base(value, TRACE_LEVEL);\r\n"; break;
        default: text += "}   // end of compute_" + std::to_string(i - 6) + "\r\n"; break;
        }
    }
    return text;
}

// Elapsed time as seconds in a double; the printing in main scales it by 1000 for milliseconds or
// 1e6 for microseconds.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Resident memory of the whole process; main takes the difference of two readings, so anything
// else the process touches between them counts too.
size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
}

// Average time of one typed character plus its recolouring at a line.
double KeystrokeSeconds(TextBuffer& text, SyntaxColorizer& colorizer, std::vector<std::wstring>& mirror, int line) {
    constexpr int kRounds = 2000;
    const auto start = std::chrono::steady_clock::now();
    Position at{line, 4};
    for (int i = 0; i < kRounds; ++i) {
        // Insert returns the position after what it put in, so each x lands to the right of the
        // one before.
        at = text.Insert(at, L"x", EditKind::Typing);
        int first = 0, last = 0;
        if (text.TakeChangedLines(&first, &last)) {
            // Only line first is copied into the mirror: an inserted x has no line break, so the
            // line count never changes. The mirror must be updated before Update, which reads the
            // vector rather than the buffer.
            mirror[static_cast<size_t>(first)] = text.Line(first);
            colorizer.Update(mirror, first, last);
        }
    }
    return Seconds(start) / kRounds;
}

}  // namespace

int main() {
    const std::string bytes = GenerateSource(100000);
    FileFormat format;
    TextBuffer text;
    const size_t before = WorkingSet();
    auto start = std::chrono::steady_clock::now();
    text.SetText(DecodeText(bytes, format));
    const double load = Seconds(start);
    const size_t model = WorkingSet();

    // The colorizer works on a vector of strings, so the lines are copied out of the buffer first;
    // this copy comes after the model's memory reading and is not counted in it.
    std::vector<std::wstring> lines(static_cast<size_t>(text.LineCount()));
    for (int i = 0; i < text.LineCount(); ++i) lines[static_cast<size_t>(i)] = text.Line(i);
    start = std::chrono::steady_clock::now();
    SyntaxColorizer colorizer;
    colorizer.Reset(lines);
    const double colourAll = Seconds(start);
    std::vector<Span> spans;
    start = std::chrono::steady_clock::now();
    // Colours 60 lines into spans, each from the state Reset stored for its start, as painting the
    // top of the window would.
    for (int i = 0; i < 60; ++i) colorizer.ColourLine(lines[static_cast<size_t>(i)], colorizer.StartsInComment(i), spans);
    const double firstScreen = Seconds(start);

    // Runs on the 100,000-line model with every state known, so it pays whatever Update costs
    // there; the 100-line file built next does the same work for comparison.
    const double deep = KeystrokeSeconds(text, colorizer, lines, 50000);
    TextBuffer small;
    small.SetText(DecodeText(GenerateSource(100), format));
    std::vector<std::wstring> smallLines(static_cast<size_t>(small.LineCount()));
    for (int i = 0; i < small.LineCount(); ++i) smallLines[static_cast<size_t>(i)] = small.Line(i);
    SyntaxColorizer smallColorizer;
    smallColorizer.Reset(smallLines);
    const double shallow = KeystrokeSeconds(small, smallColorizer, smallLines, 50);
    const double megabytes = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);

    std::printf("file: %d lines, %.2f MB\n", text.LineCount(), megabytes);
    std::printf("decode and split:            %8.2f ms\n", load * 1000);
    std::printf("colour line states (all):    %8.2f ms\n", colourAll * 1000);
    std::printf("colour the first screen:     %8.3f ms\n", firstScreen * 1000);
    std::printf("keystroke at line 50,000:    %8.2f us (with recolouring)\n", deep * 1e6);
    std::printf("keystroke in a 100-line file:%8.2f us\n", shallow * 1e6);
    std::printf("text model memory:           %8.2f MB (%.2f times the file)\n",
                static_cast<double>(model - before) / (1024.0 * 1024.0),
                static_cast<double>(model - before) / static_cast<double>(bytes.size()));
    return 0;
}
