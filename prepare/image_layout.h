#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prepare/picture.h"

// How the bytes for firmware lay out a one-bit picture's pixels. In each
// the set bits are the black pixels, the ones talvorin sets.
enum class ImageLayout {
  Mmp,       // talvorin's own: a width/height header, then bands of 8 rows
  Adafruit,  // rows from the top, each padded to whole bytes, leftmost pixel in bit 7
  Xbm        // the same rows, leftmost pixel in bit 0
};

// The picture's bytes in the layout.
std::vector<std::uint8_t> LayoutBytes(const OneBitPicture& picture, ImageLayout layout);

// A standard XBM file of the picture, its macros and array named after
// `name`, a C identifier.
std::string XbmFile(const OneBitPicture& picture, std::string_view name);
