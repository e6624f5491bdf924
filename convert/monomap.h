#pragma once
#include <cstdint>
#include <vector>

#include "runtime/bitmap.h"

// The packing of a loaded one-bit image into the MMP byte stream: width and
// height as 16-bit little-endian numbers, then bands of eight rows from the
// top, one byte per column, bit i being row 8k + i of band k. A set bit is
// an exactly black pixel, or in reverse mode (/REV) any other pixel; rows
// past the image give 0 bits. The image's width and height must fit the
// 16-bit header.

// Passes the stream to PutByte, in Settings.ReverseMode: the tool's run.
void WriteMonoMap(const TBitmap& bitmap);

// The same stream as bytes, without the writer or the settings: for a
// caller that wants to see what the tool would write, such as a preview.
std::vector<std::uint8_t> MonoMapBytes(const TBitmap& bitmap, bool reverse);
