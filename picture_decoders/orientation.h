#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "prepare/byte_source.h"

// The orientation that a JPEG file's EXIF blocks give, read from its
// markers up to the picture data (a later block's wins, as when the decoder
// reads them); 1, as stored, when they give none or cannot be read.
int JpegFileOrientation(const ByteSource& file);

// True when the orientation turns the stored picture a quarter turn, so
// that its width and height trade places.
constexpr bool SwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
