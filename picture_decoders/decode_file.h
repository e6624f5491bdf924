#pragma once
#include <cstddef>
#include <optional>

#include "prepare/byte_source.h"
#include "prepare/options.h"
#include "prepare/picture_error.h"
#include "prepare/picture_rows.h"

enum class PictureFormat { Png, Jpeg, Gif, Webp, Bmp };

// The file's format, told apart by its first bytes; none for another file.
std::optional<PictureFormat> FormatOf(const ByteSource& file);

// Decodes a PNG, JPEG, GIF, WebP or BMP file, told apart by its first
// bytes, handing its rows over as they are decoded, with the orientation
// the file gives. A JPEG may come reduced by its DCT scaling, never below
// twice ScaledSize of the turned picture. Raises PictureError, and refuses
// a picture with a side of 0 or of more than maxPixels pixels before
// anything is sized from its header.
void DecodePictureFile(const ByteSource& file, const PrepareOptions& options, std::size_t maxPixels, PictureRows& rows);
