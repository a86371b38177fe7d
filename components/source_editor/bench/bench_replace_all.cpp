// Replace All on one long line against the same replacements spread one per line: 40,000
// replacements of "ab" on one line of 120,000 characters, and on 40,000 lines of 3. Work
// in proportion to the text makes the two alike; rebuilding the line per match makes the
// first grow with the square of its matches.
#include <chrono>
#include <cstdio>
#include <string>

#include "TextSearch.h"

using namespace tintpad;

namespace {

constexpr int kMatches = 40000;

double ReplaceAllSeconds(const std::wstring& source) {
    TextBuffer text;
    text.SetText(source);
    const auto start = std::chrono::steady_clock::now();
    const int count = ReplaceAll(text, L"ab", L"xyz", FindOptions{}, false, {}, {});
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (count != kMatches) std::printf("unexpected count %d\n", count);
    return took;
}

}  // namespace

int main() {
    std::wstring oneLine, spread;
    for (int i = 0; i < kMatches; ++i) {
        oneLine += L"ab ";
        spread += L"ab \r\n";
    }
    const double longLine = ReplaceAllSeconds(oneLine);
    const double perLine = ReplaceAllSeconds(spread);
    std::printf("Replace All, 40,000 on one line of 120,000 characters: %8.1f ms\n", longLine * 1000);
    std::printf("Replace All, the same spread one per line:             %8.1f ms\n", perLine * 1000);
    std::printf("one line against spread: %.2f times (goal 3)\n", longLine / perLine);
    return 0;
}
