#include <stdexcept>

#include "prepare/prepare.h"

namespace {

void PutLittleEndian(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> OneBitBmpFile(const OneBitPicture& picture) {
  if (picture.Width != 0 && picture.Black.size() / picture.Width < picture.Height) {
    throw std::invalid_argument("the picture holds fewer pixels than its size says");
  }
  constexpr std::size_t FileHeader = 14, InfoHeader = 40, Palette = 8, PixelStart = FileHeader + InfoHeader + Palette;
  const std::size_t rowBytes = (picture.Width + 31) / 32 * 4;
  const std::size_t pixelBytes = rowBytes * picture.Height;
  std::vector<std::uint8_t> file(PixelStart + pixelBytes);
  file[0] = 'B';
  file[1] = 'M';
  PutLittleEndian(file, 2, static_cast<std::uint32_t>(file.size()), 4);
  PutLittleEndian(file, 10, PixelStart, 4);
  PutLittleEndian(file, 14, InfoHeader, 4);
  PutLittleEndian(file, 18, static_cast<std::uint32_t>(picture.Width), 4);
  PutLittleEndian(file, 22, static_cast<std::uint32_t>(picture.Height), 4);  // positive: bottom-up
  PutLittleEndian(file, 26, 1, 2);                                           // planes
  PutLittleEndian(file, 28, 1, 2);                                           // bits a pixel
  PutLittleEndian(file, 34, static_cast<std::uint32_t>(pixelBytes), 4);
  PutLittleEndian(file, 38, 2835, 4);  // 72 dots an inch
  PutLittleEndian(file, 42, 2835, 4);
  PutLittleEndian(file, 46, 2, 4);  // colours
  // Colour 0 black, colour 1 white, as blue, green, red, 0.
  PutLittleEndian(file, FileHeader + InfoHeader + 4, 0x00FFFFFF, 4);

  for (std::size_t y = 0; y < picture.Height; ++y) {
    const std::uint8_t* black = picture.Black.data() + y * picture.Width;
    std::uint8_t* row = file.data() + PixelStart + (picture.Height - 1 - y) * rowBytes;
    for (std::size_t x = 0; x < picture.Width; ++x) {
      if (!black[x]) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return file;
}
