#include "prepare/picture_rows.h"

void HandOver(const RgbaPicture& picture, int orientation, PictureRows& rows) {
  rows.Start({picture.Width, picture.Height}, orientation);
  const std::size_t stride = picture.Width * 4;
  for (std::size_t y = 0; y < picture.Height; ++y) rows.Row(y, {picture.Pixels.data() + y * stride, stride});
}
