#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bitmap.h"
#include "tests/support/bmp_builder.h"

// A bitmap loaded from BMP bytes built in memory.
TBitmap LoadedBitmap(const BmpLayout& layout);

// Whether pixel (x, y) of a loaded one-bit image is black, read from the
// block that holds it.
bool IsBlackPixel(const TBitmap& bitmap, int x, int y);

// Packs the bitmap with the current Settings and returns the text written.
std::string WrittenText(const TBitmap& bitmap);

// The values of written text, in order.
std::vector<std::uint8_t> ValuesOf(const std::string& text);
