#include "prepare/image_layout.h"

#include <cstdio>

#include "convert/mmp_layout.h"

namespace {

bool Black(const OneBitPicture& picture, std::size_t x, std::size_t y) {
  return picture.Black[y * picture.Width + x] != 0;
}

std::vector<std::uint8_t> Bands(const OneBitPicture& picture) {
  const std::size_t width = picture.Width, height = picture.Height;
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
                                     static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
  const auto band = static_cast<std::size_t>(MmpRowsPerBand);
  for (std::size_t top = 0; top < height; top += band) {
    for (std::size_t x = 0; x < width; ++x) {
      unsigned byte = 0;
      for (std::size_t row = 0; row < band && top + row < height; ++row)
        byte |= unsigned{Black(picture, x, top + row)} << row;
      bytes.push_back(static_cast<std::uint8_t>(byte));
    }
  }
  return bytes;
}

std::vector<std::uint8_t> Rows(const OneBitPicture& picture, bool leftmostHigh) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t y = 0; y < picture.Height; ++y) {
    for (std::size_t left = 0; left < picture.Width; left += 8) {
      unsigned byte = 0;
      for (std::size_t bit = 0; bit < 8 && left + bit < picture.Width; ++bit) {
        if (Black(picture, left + bit, y)) byte |= leftmostHigh ? 0x80u >> bit : 1u << bit;
      }
      bytes.push_back(static_cast<std::uint8_t>(byte));
    }
  }
  return bytes;
}

// The values, 16 to a line, each line indented and ending in a comma but
// the last.
std::string ValueLines(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char value[8];
    std::snprintf(value, sizeof value, "0x%02X", bytes[i]);
    text += i % 16 == 0 ? "  " : " ";
    text += value;
    if (i + 1 < bytes.size()) text += ',';
    if (i % 16 == 15 || i + 1 == bytes.size()) text += '\n';
  }
  return text;
}

}  // namespace

std::vector<std::uint8_t> LayoutBytes(const OneBitPicture& picture, ImageLayout layout) {
  switch (layout) {
    case ImageLayout::Adafruit:
      return Rows(picture, true);
    case ImageLayout::Xbm:
      return Rows(picture, false);
    case ImageLayout::Mmp:
      break;
  }
  return Bands(picture);
}

std::string XbmFile(const OneBitPicture& picture, std::string_view name) {
  const std::string prefix(name);
  std::string text = "#define " + prefix + "_width " + std::to_string(picture.Width) + "\n";
  text += "#define " + prefix + "_height " + std::to_string(picture.Height) + "\n";
  text += "static unsigned char " + prefix + "_bits[] = {\n";
  text += ValueLines(LayoutBytes(picture, ImageLayout::Xbm));
  text += "};\n";
  return text;
}
