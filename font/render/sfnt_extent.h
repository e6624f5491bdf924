#pragma once
#include <cstdint>
#include <span>

// Whether a TrueType or OpenType file (or a collection of them) is cut
// short: a table it lists lies past its end. FreeType reads such a file's
// tables lazily and may render from what is left; false for any other kind
// of file.
bool SfntIsTruncated(std::span<const std::uint8_t> bytes);
