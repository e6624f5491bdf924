#pragma once
#include <array>
#include <cstdint>

#include "platform/bitmap.h"

// Passes the MMP byte stream of the image to PutByte: width and height as
// 16-bit little-endian numbers, then bands of eight rows from the top, one
// byte per column, bit i being row 8k + i of band k.
void WriteMonoMap(const TBitmap& bitmap);

// Which pixels of the 8 x 8 block of the image at column left and row top
// (both multiples of 8) are exactly black: bit i of byte j is pixel
// (left + j, top + i); pixels outside the image give 0 bits.
std::array<std::uint8_t, 8> BlackBlock(const TBitmap& bitmap, std::int32_t left, std::int32_t top);
