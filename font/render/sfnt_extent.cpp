#include "font/render/sfnt_extent.h"

namespace {

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The table directory at offset: true when it or a table it lists does not
// fit in the file.
bool DirectoryTruncated(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  if (offset + 12 > bytes.size()) return true;
  const std::size_t start = static_cast<std::size_t>(offset);
  const std::uint64_t tables = static_cast<std::uint64_t>(bytes[start + 4]) << 8 | bytes[start + 5];
  if (start + 12 + 16 * tables > bytes.size()) return true;
  for (std::size_t i = 0; i < tables; ++i) {
    const std::size_t record = start + 12 + 16 * i;
    const std::uint64_t tableOffset = BigEndian32(bytes, record + 8), length = BigEndian32(bytes, record + 12);
    if (tableOffset + length > bytes.size()) return true;
  }
  return false;
}

}  // namespace

bool SfntIsTruncated(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12) return false;
  const std::uint32_t tag = BigEndian32(bytes, 0);
  if (tag == 0x00010000 || tag == 0x4F54544F || tag == 0x74727565) return DirectoryTruncated(bytes, 0);  // OTTO, true
  if (tag != 0x74746366) return false;                                                                   // ttcf
  const std::uint64_t fonts = BigEndian32(bytes, 8);
  if (12 + 4 * fonts > bytes.size()) return true;
  for (std::size_t i = 0; i < fonts; ++i) {
    if (DirectoryTruncated(bytes, BigEndian32(bytes, 12 + 4 * i))) return true;
  }
  return false;
}
