#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "prepare/byte_source.h"
#include "prepare/picture.h"
#include "prepare/picture_error.h"
#include "prepare/picture_rows.h"

// True when the bytes start like a BMP file.
bool LooksLikeBmp(std::span<const std::uint8_t> file);

// Reads a BMP file of any common depth (1, 4, 8, 16, 24, 32 bits; RLE4 and
// RLE8; bit fields), top-down or bottom-up, handing its rows over as they
// are read: nothing is held but a row. Raises PictureError for a corrupt or
// unsupported file, and for one with a side of 0 or of more than maxPixels
// pixels, before anything is sized from the header.
void ReadBmp(const ByteSource& file, std::size_t maxPixels, PictureRows& rows);
