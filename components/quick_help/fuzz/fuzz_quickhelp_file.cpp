// libFuzzer target: any bytes as a quick-help file. A refused file leaves a message and the
// index it was loaded over; an accepted one answers look-ups, fills and declarations for
// keys taken from its own records without reading out of bounds or looping on its aliases
// and bases.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "QuickHelpIndex.h"

using namespace quil::quickhelp;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

struct Counting : QuickHelpListSink {
    void AddItem(std::string_view) override { ++count; }
    std::size_t count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    QuickHelpReadResult read = ReadQuickHelpText(text);
    Check(read.ok == read.error.empty());
    QuickHelpIndex index;
    bool built = index.BuildIndexFromText(text);
    Check(built == read.ok);
    if (!built) {
        Check(index.LastError().rfind("line ", 0) == 0);
        return 0;
    }
    // What is written again reads back as the same number of records.
    QuickHelpReadResult again = ReadQuickHelpText(WriteQuickHelpText(read.records));
    Check(again.ok && again.records.size() == read.records.size());
    Counting all;
    index.FillList("", all);
    Check(all.count == index.GlobalCount());
    for (std::size_t i = 0; i < read.records.size() && i < 64; ++i) {
        const QuickHelpRecord& r = read.records[i];
        std::string scoped = r.scope + "::";
        Counting members;
        index.FillList(scoped, members);
        index.FillList(scoped + r.name.substr(0, 1), members);
        index.Lookup(scoped);
        index.Lookup(r.name);
        std::string declaration = index.GetDeclaration(scoped + r.name);
        Check(declaration.empty() || declaration.find('(') != std::string::npos);
    }
    return 0;
}
