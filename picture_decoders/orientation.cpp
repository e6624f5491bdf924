/*
 * Finds a JPEG's EXIF orientation by walking its markers from just past the start of image and
 * handing each APP1 block's bytes to ExifOrientation, which reads the TIFF header's byte order and
 * scans the first directory for the orientation tag. The walk ends at the picture data, the end
 * marker, or any marker it cannot read; the orientation found so far stays.
 */
#include "picture_decoders/orientation.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

// Reads 1 to 4 bytes as one number in the block's byte order, or nothing when they reach past its
// end.
struct TiffReader {
  std::span<const std::uint8_t> Tiff;
  bool BigEndian = false;

  std::optional<std::uint32_t> Read(std::size_t at, std::size_t bytes) const {
    // Tested in this order so that at + bytes never overflows.
    if (at > Tiff.size() || bytes > Tiff.size() - at) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
      // Little-endian takes the last byte first: bytes 0x12 0x34 read as 0x3412.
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
    // Entries follow the two-byte count, 12 bytes each: with the directory at 8, entry 1 starts at
    // 22.
    const std::size_t entry = std::size_t{*firstDirectory} + 2 + std::size_t{i} * 12;
    const auto tag = tiff.Read(entry, 2);
    if (!tag) return 1;
    if (*tag != OrientationTag) continue;
    const auto type = tiff.Read(entry + 2, 2);
    // A SHORT value sits in the first two bytes of the entry's four-byte value field.
    const auto value = tiff.Read(entry + 8, 2);
    if (type != ShortType || !value || *value < 1 || *value > 8) return 1;
    return static_cast<int>(*value);
  }
  return 1;
}

}  // namespace

int JpegFileOrientation(const ByteSource& file) {
  int orientation = 1;
  std::uint64_t at = 2;  // past the start of image
  std::uint8_t marker[4] = {};
  for (;;) {
    const std::size_t read = file.Read(at, marker);
    if (read < 2 || marker[0] != 0xFF) break;
    if (marker[1] == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    if (marker[1] == 0xDA || marker[1] == 0xD9) break;                    // the picture data, or the end
    if (marker[1] == 0x01 || (marker[1] >= 0xD0 && marker[1] <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    if (read < 4) break;
    // The length counts its own two bytes, not the marker's, hence the step of 2 + length below.
    const std::size_t length = std::size_t{marker[2]} << 8 | marker[3];
    if (length < 2) break;
    if (marker[1] == 0xE1) {
      std::vector<std::uint8_t> block(length - 2);
      if (file.Read(at + 4, block) != block.size()) break;
      const int found = ExifOrientation(block);
      // A block that gives 1 leaves an earlier block's orientation in place.
      if (found != 1) orientation = found;
    }
    at += 2 + length;
  }
  return orientation;
}
