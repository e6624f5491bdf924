/*
 * Builds RGBA test pictures from a colour function, from rows of characters or from grey levels,
 * and reads prepared one-bit pictures back as character rows, recovered grey levels or a white
 * share. Pixels are row-major, four bytes each in red, green, blue, alpha order, and Black holds
 * one entry per pixel at y * Width + x.
 */
#include "tests/prepare/pictures.h"

#include <algorithm>

#include "prepare/prepare.h"

RgbaPicture PictureOf(std::size_t width, std::size_t height,
                      const std::function<Rgba(std::size_t x, std::size_t y)>& colour) {
  RgbaPicture picture{width, height, {}};
  picture.Pixels.reserve(width * height * 4);
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) {
      const Rgba pixel = colour(x, y);
      // Appends the four bytes in red, green, blue, alpha order; colour is called once per pixel,
      // row by row from the top.
      picture.Pixels.insert(picture.Pixels.end(), {pixel.Red, pixel.Green, pixel.Blue, pixel.Alpha});
    }
  }
  return picture;
}

RgbaPicture Drawn(const std::vector<std::string>& rows) {
  // The width comes from the first row, so every row must be as long; no rows give a 0 by 0
  // picture.
  return PictureOf(rows.empty() ? 0 : rows[0].size(), rows.size(), [&](std::size_t x, std::size_t y) {
    return rows[y][x] == '#' ? Rgba{0, 0, 0} : Rgba{255, 255, 255};
  });
}

RgbaPicture Greys(const std::vector<std::vector<std::uint8_t>>& rows) {
  return PictureOf(rows[0].size(), rows.size(), [&](std::size_t x, std::size_t y) {
    const std::uint8_t level = rows[y][x];
    return Rgba{level, level, level};
  });
}

std::vector<std::string> RowsOf(const OneBitPicture& picture) {
  std::vector<std::string> rows(picture.Height, std::string(picture.Width, '.'));
  for (std::size_t y = 0; y < picture.Height; ++y) {
    for (std::size_t x = 0; x < picture.Width; ++x) {
      if (picture.Black[y * picture.Width + x]) rows[y][x] = '#';
    }
  }
  return rows;
}

std::vector<int> LevelsOf(const RgbaPicture& picture, PrepareOptions options) {
  options.Dither = DitherMethod::None;
  options.Invert = false;
  std::vector<int> levels;
  // With dithering and inversion off, each run only compares levels with the threshold, so a level
  // of 100 is white for thresholds 1 to 100 and sums to 100, while 0 sums to 0.
  for (int threshold = 1; threshold <= 255; ++threshold) {
    options.Threshold = threshold;
    const OneBitPicture result = PreparePicture(picture, options);
    levels.resize(result.Black.size());
    // A level is white for every threshold up to itself.
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] += result.Black[i] ? 0 : 1;
  }
  return levels;
}

double WhiteShare(const OneBitPicture& picture) {
  return static_cast<double>(std::count(picture.Black.begin(), picture.Black.end(), 0)) /
         static_cast<double>(picture.Black.size());
}
