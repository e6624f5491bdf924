#include "picture_decoders/decode_file.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "picture_decoders/decoders.h"
#include "prepare/bmp_reader.h"

namespace {

bool StartsWith(std::span<const std::uint8_t> file, std::size_t at, std::string_view bytes) {
  return file.size() >= at + bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

void DecodePictureFile(const ByteSource& file, const PrepareOptions& options, std::size_t maxPixels,
                       PictureRows& rows) {
  std::uint8_t start[12] = {};
  const std::span<const std::uint8_t> first(start, file.Read(0, start));
  if (StartsWith(first, 0, "\x89PNG\r\n\x1a\n")) return DecodePng(file, maxPixels, rows);
  if (StartsWith(first, 0, "\xff\xd8\xff")) return DecodeJpeg(file, options, maxPixels, rows);
  if (StartsWith(first, 0, "GIF87a") || StartsWith(first, 0, "GIF89a")) return DecodeGif(file, maxPixels, rows);
  if (StartsWith(first, 0, "RIFF") && StartsWith(first, 8, "WEBP")) return DecodeWebp(file, maxPixels, rows);
  if (LooksLikeBmp(first)) return ReadBmp(file, maxPixels, rows);
  throw PictureError(PictureFailure::NotAPicture, "");
}
