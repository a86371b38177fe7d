#include "base/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Beyond any long, 64-bit ones too; a magnitude stops here.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 63;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::uint64_t Shifted(std::uint64_t value, unsigned digit) {
    return value >= kSaturated / 10 ? kSaturated : std::min(value * 10 + digit, kSaturated);
}

}  // namespace

long WholeNumberIn(std::wstring_view text, long lowest, long highest, long fallback) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    // All the digits, whole part and fraction, and where the decimal point goes among them.
    std::wstring digits;
    long point = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++point) digits += text[i];
    if (i < text.size() && text[i] == L'.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i) digits += text[i];
    if (digits.empty()) return fallback;
    if (i + 1 < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        size_t at = i + 1;
        bool down = false;
        if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) down = text[at++] == L'-';
        long exponent = 0;
        for (; at < text.size() && IsDigit(text[at]); ++at) exponent = std::min(exponent * 10 + (text[at] - L'0'), 100000L);
        point = down ? point - exponent : point + exponent;
    }
    // The whole part: the digits before the point, with zeros where it lies beyond them.
    std::uint64_t magnitude = 0;
    for (long n = 0; n < point && magnitude < kSaturated; ++n)
        magnitude = Shifted(magnitude, static_cast<size_t>(n) < digits.size() ? static_cast<unsigned>(digits[static_cast<size_t>(n)] - L'0') : 0);
    if (magnitude >= kSaturated) return negative ? lowest : highest;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<long>(std::clamp<std::int64_t>(value, lowest, highest));
}
