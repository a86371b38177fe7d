// libFuzzer target: any bytes as a header. Whatever the writer takes from it must make a
// quick-help file that reads back whole and indexes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "HeaderScanner.h"
#include "QuickHelpIndex.h"

using namespace quil::quickhelp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<QuickHelpRecord> records = WithoutRepeats(ExtractQuickHelp(text));
    std::string file = WriteQuickHelpText(records);
    QuickHelpReadResult read = ReadQuickHelpText(file);
    if (!read.ok || read.records.size() != records.size()) std::abort();
    QuickHelpIndex index;
    if (!index.BuildIndexFromText(file)) std::abort();
    return 0;
}
