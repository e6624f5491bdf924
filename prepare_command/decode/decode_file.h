#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "prepare/bmp_reader.h"
#include "prepare/options.h"
#include "prepare/picture.h"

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

// Decodes a PNG, JPEG, GIF, WebP or BMP file's bytes, told apart by their
// first bytes, oriented as the file says. A JPEG may come reduced by its
// DCT scaling, never below twice ScaledSize of the turned picture.
RgbaPicture DecodePictureFile(std::span<const std::uint8_t> file, const PrepareOptions& options, std::size_t maxPixels);
