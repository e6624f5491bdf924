#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "prepare/options.h"
#include "prepare/picture.h"

struct Rgba {
  std::uint8_t Red, Green, Blue, Alpha = 255;
};

// A decoded picture with each pixel's colour from the function.
RgbaPicture PictureOf(std::size_t width, std::size_t height,
                      const std::function<Rgba(std::size_t x, std::size_t y)>& colour);

// A picture drawn in rows of '#' (black) and '.' (white).
RgbaPicture Drawn(const std::vector<std::string>& rows);

// A picture of grey levels, rows from the top.
RgbaPicture Greys(const std::vector<std::vector<std::uint8_t>>& rows);

// The result's rows in '#' (black) and '.' (white).
std::vector<std::string> RowsOf(const OneBitPicture& picture);

// The grey level each result pixel had before it became black or white,
// told by which fixed thresholds turn it black. The options' own threshold
// and dithering are replaced.
std::vector<int> LevelsOf(const RgbaPicture& picture, PrepareOptions options);

// The share of a result's pixels that are white.
double WhiteShare(const OneBitPicture& picture);
