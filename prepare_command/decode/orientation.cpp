#include "prepare_command/decode/orientation.h"

#include <cstring>
#include <optional>

namespace {

struct TiffReader {
  std::span<const std::uint8_t> Tiff;
  bool BigEndian = false;

  std::optional<std::uint32_t> Read(std::size_t at, std::size_t bytes) const {
    if (at > Tiff.size() || bytes > Tiff.size() - at) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      const std::size_t index = BigEndian ? i : bytes - 1 - i;
      value = (value << 8) | Tiff[at + index];
    }
    return value;
  }
};

constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;

// The orientation (1 to 8) that one EXIF block (an APP1 marker's bytes)
// gives; 1 when it gives none or cannot be read.
int ExifOrientation(std::span<const std::uint8_t> app1) {
  constexpr std::size_t HeaderBytes = 6;  // "Exif" and two zero bytes
  if (app1.size() < HeaderBytes || std::memcmp(app1.data(), "Exif\0\0", HeaderBytes) != 0) return 1;
  TiffReader tiff{app1.subspan(HeaderBytes)};
  const auto order = tiff.Read(0, 2);
  if (!order || (*order != 0x4949 && *order != 0x4D4D)) return 1;
  tiff.BigEndian = *order == 0x4D4D;
  const auto firstDirectory = tiff.Read(4, 4);
  const auto entries = firstDirectory ? tiff.Read(*firstDirectory, 2) : std::nullopt;
  if (!entries) return 1;
  for (std::uint32_t i = 0; i < *entries; ++i) {
    const std::size_t entry = std::size_t{*firstDirectory} + 2 + std::size_t{i} * 12;
    const auto tag = tiff.Read(entry, 2);
    if (!tag) return 1;
    if (*tag != OrientationTag) continue;
    const auto type = tiff.Read(entry + 2, 2);
    const auto value = tiff.Read(entry + 8, 2);
    if (type != ShortType || !value || *value < 1 || *value > 8) return 1;
    return static_cast<int>(*value);
  }
  return 1;
}

}  // namespace

int JpegFileOrientation(std::span<const std::uint8_t> file) {
  int orientation = 1;
  std::size_t at = 2;  // past the start of image
  while (at + 1 < file.size() && file[at] == 0xFF) {
    const std::uint8_t marker = file[at + 1];
    if (marker == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;                 // the picture data, or the end
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    if (file.size() - at < 4) break;
    const std::size_t length = std::size_t{file[at + 2]} << 8 | file[at + 3];
    if (length < 2 || length > file.size() - at - 2) break;
    if (marker == 0xE1) {
      const int found = ExifOrientation(file.subspan(at + 4, length - 2));
      if (found != 1) orientation = found;
    }
    at += 2 + length;
  }
  return orientation;
}

RgbaPicture Orient(RgbaPicture stored, int orientation) {
  if (orientation <= 1 || orientation > 8) return stored;
  // How each orientation reads the stored pixels: across the diagonal
  // first (the quarter turns), then mirrored.
  struct Reading {
    bool Transposed, MirroredX, MirroredY;
  };
  constexpr Reading Readings[9] = {{},
                                   {false, false, false},
                                   {false, true, false},
                                   {false, true, true},
                                   {false, false, true},
                                   {true, false, false},
                                   {true, false, true},
                                   {true, true, true},
                                   {true, true, false}};
  const Reading reading = Readings[orientation];
  const std::size_t width = stored.Width;
  const std::size_t height = stored.Height;
  RgbaPicture seen;
  seen.Width = reading.Transposed ? height : width;
  seen.Height = reading.Transposed ? width : height;
  seen.Pixels.resize(stored.Pixels.size());
  for (std::size_t y = 0; y < seen.Height; ++y) {
    for (std::size_t x = 0; x < seen.Width; ++x) {
      std::size_t fromX = reading.Transposed ? y : x;
      std::size_t fromY = reading.Transposed ? x : y;
      if (reading.MirroredX) fromX = width - 1 - fromX;
      if (reading.MirroredY) fromY = height - 1 - fromY;
      std::memcpy(&seen.Pixels[(y * seen.Width + x) * 4], &stored.Pixels[(fromY * width + fromX) * 4], 4);
    }
  }
  return seen;
}
