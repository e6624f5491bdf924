#include "prepare_command/decode/decode_file.h"

#include <algorithm>
#include <string_view>

#include "prepare_command/decode/decoders.h"

namespace {

bool StartsWith(std::span<const std::uint8_t> file, std::size_t at, std::string_view bytes) {
  return file.size() >= at + bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), file.begin() + at,
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// True when a BMP's header gives it no columns: the reader would still walk
// each of its rows, up to two thousand million of them. The width is 16
// bits in the 12-byte core header, 32 in the others, from byte 18.
bool BmpHasNoColumns(std::span<const std::uint8_t> file) {
  if (file.size() < 22) return false;
  const bool coreHeader = file[14] == 12 && file[15] == 0 && file[16] == 0 && file[17] == 0;
  const auto width = file.subspan(18, coreHeader ? 2 : 4);
  return std::all_of(width.begin(), width.end(), [](std::uint8_t byte) { return byte == 0; });
}

}  // namespace

void CheckPixelBudget(std::size_t width, std::size_t height, std::size_t maxPixels) {
  if (width == 0 || height == 0) throw DecodeError(DecodeFailure::Corrupt, "the picture has no pixels");
  if (width > maxPixels / height) {
    throw DecodeError(DecodeFailure::TooLarge, std::to_string(width) + " x " + std::to_string(height) +
                                                   " pixels, more than " + std::to_string(maxPixels));
  }
}

RgbaPicture DecodePictureFile(std::span<const std::uint8_t> file, const PrepareOptions& options,
                              std::size_t maxPixels) {
  if (StartsWith(file, 0, "\x89PNG\r\n\x1a\n")) return DecodePng(file, maxPixels);
  if (StartsWith(file, 0, "\xff\xd8\xff")) return DecodeJpeg(file, options, maxPixels);
  if (StartsWith(file, 0, "GIF87a") || StartsWith(file, 0, "GIF89a")) return DecodeGif(file, maxPixels);
  if (StartsWith(file, 0, "RIFF") && StartsWith(file, 8, "WEBP")) return DecodeWebp(file, maxPixels);
  if (LooksLikeBmp(file)) {
    if (BmpHasNoColumns(file)) throw DecodeError(DecodeFailure::Corrupt, "the picture has no pixels");
    return DecodeBmp(file, maxPixels);
  }
  throw DecodeError(DecodeFailure::NotAPicture, "");
}
