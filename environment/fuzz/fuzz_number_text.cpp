// libFuzzer target: any text as a number from the settings store or an ini file (bytes as
// Latin-1). The answer lies in the range asked for, or is the fallback; a plain run of up
// to nine digits reads as itself.
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <string>

#include "base/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<wchar_t>(data[i]);
    const long value = WholeNumberIn(text, -1000000, 1000000, 424242);
    if (value != 424242 && (value < -1000000 || value > 1000000)) std::abort();
    WholeNumberIn(text, LONG_MIN, LONG_MAX, 0);
    if (size > 0 && size <= 9 && text.find_first_not_of(L"0123456789") == std::wstring::npos &&
        WholeNumberIn(text, 0, 999999999, -1) != std::stol(std::string(text.begin(), text.end())))
        std::abort();
    return 0;
}
