#include <webp/decode.h>

#include "prepare_command/decode/decode_file.h"
#include "prepare_command/decode/decoders.h"

RgbaPicture DecodeWebp(std::span<const std::uint8_t> file, std::size_t maxPixels) {
  WebPBitstreamFeatures features{};
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK) {
    throw DecodeError(DecodeFailure::Corrupt, "WebP: unreadable header");
  }
  if (features.has_animation) throw DecodeError(DecodeFailure::Unsupported, "WebP: an animation");
  CheckPixelBudget(static_cast<std::size_t>(features.width), static_cast<std::size_t>(features.height), maxPixels);
  RgbaPicture picture;
  picture.Width = static_cast<std::size_t>(features.width);
  picture.Height = static_cast<std::size_t>(features.height);
  picture.Pixels.resize(picture.Width * picture.Height * 4);
  const int stride = features.width * 4;
  if (WebPDecodeRGBAInto(file.data(), file.size(), picture.Pixels.data(), picture.Pixels.size(), stride) == nullptr) {
    throw DecodeError(DecodeFailure::Corrupt, "WebP: the picture data cannot be decoded");
  }
  return picture;
}
