#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "prepare/picture.h"

// A picture file that cannot be decoded; the text says why.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when the bytes start like a BMP file.
bool LooksLikeBmp(std::span<const std::uint8_t> file);

// The pixels of a BMP file of any common depth (1, 4, 8, 16, 24, 32 bits;
// RLE4 and RLE8; bit fields), top-down or bottom-up. Raises PictureError
// for a corrupt or unsupported file, and for one of more than maxPixels
// pixels, before any pixel is decoded.
RgbaPicture DecodeBmp(std::span<const std::uint8_t> file, std::size_t maxPixels);
