// Pictures of the blob table are handed to the system's picture loader, which trusts the
// sizes and offsets inside them: an icon entry pointing past the blob, or a bitmap whose
// bits start beyond it, makes the loader read outside the data. Those are checked here
// first, against the blob's own size.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quil::form {

// False for an icon or cursor directory, or a bitmap, whose headers claim more than the
// blob holds (or hold impossible values). Other formats (metafiles, GIF, JPEG, PNG) are
// decoded by parsers that check their own input, and pass.
bool IsLoadablePicture(const std::uint8_t* bytes, std::size_t size);

}  // namespace quil::form
