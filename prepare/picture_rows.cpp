#include "prepare/picture_rows.h"

#include <algorithm>

void WholePicture::Start(PictureSize stored, int) {
  Picture = {stored.Width, stored.Height, std::vector<std::uint8_t>(stored.Width * stored.Height * 4)};
}

void WholePicture::Pixels(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) {
  if (y >= Picture.Height) return;
  std::uint8_t* row = Picture.Pixels.data() + y * Picture.Width * 4;
  for (std::size_t i = 0, x = first; i < rgba.size() / 4 && x < Picture.Width; ++i, x += step) {
    std::copy_n(rgba.data() + i * 4, 4, row + x * 4);
  }
}

void HandOver(const RgbaPicture& picture, int orientation, PictureRows& rows) {
  rows.Start({picture.Width, picture.Height}, orientation);
  const std::size_t stride = picture.Width * 4;
  for (std::size_t y = 0; y < picture.Height; ++y) rows.Row(y, {picture.Pixels.data() + y * stride, stride});
}
