/*
 * Recognises a picture's format from its first bytes and sends the file to that format's decoder.
 * DecodePictureFile checks the format itself, so callers need not call FormatOf first.
 */
#include "picture_decoders/decode_file.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "picture_decoders/decoders.h"
#include "prepare/bmp_reader.h"

namespace {

// False when the file is too short to hold the bytes at that offset, so a short file never
// matches.
bool StartsWith(std::span<const std::uint8_t> file, std::size_t at, std::string_view bytes) {
  return file.size() >= at + bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

}  // namespace

std::optional<PictureFormat> FormatOf(const ByteSource& file) {
  std::uint8_t start[12] = {};
  // 12 bytes reach the WEBP tag at offset 8; a shorter file gives a span of only what was read.
  const std::span<const std::uint8_t> first(start, file.Read(0, start));
  if (StartsWith(first, 0, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
  if (StartsWith(first, 0, "\xff\xd8\xff")) return PictureFormat::Jpeg;
  if (StartsWith(first, 0, "GIF87a") || StartsWith(first, 0, "GIF89a")) return PictureFormat::Gif;
  // RIFF is followed by a 4-byte size, so WEBP is looked for at offset 8.
  if (StartsWith(first, 0, "RIFF") && StartsWith(first, 8, "WEBP")) return PictureFormat::Webp;
  // BMP is tried last, after every fixed signature.
  if (LooksLikeBmp(first)) return PictureFormat::Bmp;
  return std::nullopt;
}

void DecodePictureFile(const ByteSource& file, const PrepareOptions& options, std::size_t maxPixels,
                       PictureRows& rows) {
  const std::optional<PictureFormat> format = FormatOf(file);
  // A file of no known format raises NotAPicture with no detail.
  if (!format) throw PictureError(PictureFailure::NotAPicture, "");
  switch (*format) {
    case PictureFormat::Png:
      return DecodePng(file, maxPixels, rows);
    case PictureFormat::Jpeg:
      return DecodeJpeg(file, options, maxPixels, rows);
    case PictureFormat::Gif:
      return DecodeGif(file, maxPixels, rows);
    case PictureFormat::Webp:
      return DecodeWebp(file, maxPixels, rows);
    case PictureFormat::Bmp:
      return ReadBmp(file, maxPixels, rows);
  }
}
