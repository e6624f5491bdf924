#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Grey levels from 0 (black) to 255 (white), rows from the top.
struct GreyPlane {
  std::size_t Width = 0;
  std::size_t Height = 0;
  std::vector<std::uint8_t> Levels;
};

// A rectangle of pixels.
struct PixelRect {
  std::size_t X = 0;
  std::size_t Y = 0;
  std::size_t Width = 0;
  std::size_t Height = 0;
};
