// libFuzzer target: any bytes through the project file reader. When they read without an
// error, writing the project must give a file that reads to the same project, and writing
// that again must give the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ProjectFile.h"

using namespace quil::classtree;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ProjectReadResult read = ReadProjectFile(bytes);
    for (const ProjectFileError& e : read.errors)
        if (e.line < 1 || e.message.empty()) std::abort();
    const std::string written = WriteProjectFile(read.document);  // also what a kept partial load saves
    if (!read.Complete()) return 0;
    const ProjectReadResult again = ReadProjectFile(written);
    if (!again.Complete() || !SameProject(read.document, again.document)) std::abort();
    if (WriteProjectFile(again.document) != written) std::abort();
    return 0;
}
