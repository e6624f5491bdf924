#include "prepare_command/decode/decode_file.h"

#include <algorithm>
#include <string_view>

#include "prepare_command/decode/decoders.h"

namespace {

bool StartsWith(std::span<const std::uint8_t> file, std::size_t at, std::string_view bytes) {
  return file.size() >= at + bytes.size() &&
         std::equal(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at),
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

std::size_t SequentialReader::Read(std::span<std::uint8_t> to) {
  if (failure_) return 0;
  try {
    const std::size_t count = file_.Read(at_, to);
    at_ += count;
    return count;
  } catch (...) {
    failure_ = std::current_exception();
    return 0;
  }
}

void SequentialReader::RaiseAnyFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}

void DecodePictureFile(const ByteSource& file, const PrepareOptions& options, std::size_t maxPixels,
                       PictureRows& rows) {
  std::uint8_t start[12] = {};
  const std::span<const std::uint8_t> first(start, file.Read(0, start));
  if (StartsWith(first, 0, "\x89PNG\r\n\x1a\n")) return DecodePng(file, maxPixels, rows);
  if (StartsWith(first, 0, "\xff\xd8\xff")) return DecodeJpeg(file, options, maxPixels, rows);
  if (StartsWith(first, 0, "GIF87a") || StartsWith(first, 0, "GIF89a")) return DecodeGif(file, maxPixels, rows);
  if (StartsWith(first, 0, "RIFF") && StartsWith(first, 8, "WEBP")) return DecodeWebp(file, maxPixels, rows);
  if (LooksLikeBmp(first)) return ReadBmp(file, maxPixels, rows);
  throw DecodeError(DecodeFailure::NotAPicture, "");
}
