#pragma once
// The packer's view of one block, for the tests that check it pixel by
// pixel; the tool itself packs whole bands.
#include <array>
#include <cstdint>

#include "runtime/bitmap.h"

// Which pixels of the 8 x 8 block of the image at column left and row top
// (both multiples of 8) are exactly black: bit i of byte j is pixel
// (left + j, top + i); pixels outside the image give 0 bits.
std::array<std::uint8_t, 8> BlackBlock(const TBitmap& bitmap, std::int32_t left, std::int32_t top);
