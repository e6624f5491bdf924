#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture: 8-bit red, green, blue and alpha (not premultiplied),
// rows from the top, Width * Height * 4 bytes.
struct RgbaPicture {
  std::size_t Width = 0;
  std::size_t Height = 0;
  std::vector<std::uint8_t> Pixels;
};

// A two-colour picture, rows from the top, one byte a pixel: 1 black, 0 white.
struct OneBitPicture {
  std::size_t Width = 0;
  std::size_t Height = 0;
  std::vector<std::uint8_t> Black;
};
