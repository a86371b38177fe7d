// Most files of a search hold no match. Their bytes tell so before they are decoded: text
// without a UTF-16 or UTF-32 byte-order mark decodes (as ANSI, UTF-8 or byte for byte) so
// that every ASCII character comes from the same single byte, so an ASCII search text that
// is not among the bytes is not in the text either. Portable.
#pragma once

#include <string>
#include <string_view>

namespace findinfiles {

// False only when the decoded text surely holds no match of what (searched with or without
// the case); true when it may, or when the bytes cannot tell (a UTF-16 or UTF-32 file, a
// search text beyond ASCII, or, without the case, bytes beyond ASCII, some of which decode
// to letters whose lower case is an ASCII letter).
bool BytesMayHold(std::string_view bytes, const std::wstring& what, bool matchCase);

}  // namespace findinfiles
