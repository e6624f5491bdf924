#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "prepare/bmp_reader.h"
#include "prepare/byte_source.h"
#include "prepare/options.h"
#include "prepare/picture_rows.h"

// The largest picture the command decodes: 100 megapixels, checked against
// the file's header before any pixel is decoded.
constexpr std::size_t CommandPixelLimit = 100'000'000;

enum class DecodeFailure { NotAPicture, Corrupt, Unsupported, TooLarge };

// A picture that cannot be decoded, with the kind of failure and the
// decoder's own detail.
class DecodeError : public PictureError {
 public:
  DecodeError(DecodeFailure kind, const std::string& detail) : PictureError(detail), Kind(kind) {}
  DecodeFailure Kind;
};

// Decodes a PNG, JPEG, GIF, WebP or BMP file, told apart by its first
// bytes, handing its rows over as they are decoded, with the orientation
// the file gives. A JPEG may come reduced by its DCT scaling, never below
// twice ScaledSize of the turned picture.
void DecodePictureFile(const ByteSource& file, const PrepareOptions& options, std::size_t maxPixels, PictureRows& rows);
