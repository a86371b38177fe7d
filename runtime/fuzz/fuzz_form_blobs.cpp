// libFuzzer target: any bytes as a blob table, and each blob (and the bytes themselves) as
// a picture for the check made before the system's loader sees it. A table that is read
// hands out only blobs inside its data.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "quil/form/FormBlobs.h"
#include "quil/form/PictureBlob.h"

using namespace quil::form;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IsLoadablePicture(data, size);
    FormBlobs blobs;
    std::string error;
    const bool read = blobs.Parse(data, size, error);
    Check(read == error.empty() || read);
    if (!read) {
        Check(blobs.Count() == 0 && !error.empty());
        return 0;
    }
    std::size_t total = 4 + 4 * static_cast<std::size_t>(blobs.Count());
    for (int n = 0; n <= blobs.Count() + 1; ++n) {
        const std::uint8_t* bytes = nullptr;
        std::size_t length = 0;
        const bool got = blobs.Get(n, &bytes, &length);
        Check(got == (n >= 1 && n <= blobs.Count()));
        if (!got) continue;
        Check(blobs.OffsetOf(n) == total);
        total += length;
        Check(total <= size);
        IsLoadablePicture(bytes, length);
    }
    return 0;
}
