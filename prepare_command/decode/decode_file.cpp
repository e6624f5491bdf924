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
  if (LooksLikeBmp(file)) return DecodeBmp(file, maxPixels);
  throw DecodeError(DecodeFailure::NotAPicture, "");
}
