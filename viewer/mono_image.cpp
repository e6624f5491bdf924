#include "viewer/mono_image.h"

#include <string>

#include "convert/mmp_layout.h"
#include "viewer/view_error.h"

namespace {

constexpr std::size_t HeaderValues = MmpHeaderBytes;

}  // namespace

// Its own reading of the bytes, apart from the packer's: an independent check.
bool PixelIsSet(const MonoImage& image, std::size_t x, std::size_t y) {
  return (image.Bands[y / MmpRowsPerBand * image.Width + x] >> (y % MmpRowsPerBand) & 1) != 0;
}

MonoImage Shrunk(const MonoImage& image, std::size_t factor) {
  MonoImage shrunk;
  shrunk.Width = (image.Width + factor - 1) / factor;
  shrunk.Height = (image.Height + factor - 1) / factor;
  shrunk.Bands.assign(shrunk.Width * MmpBandCount(shrunk.Height), 0);
  for (std::size_t y = 0; y < image.Height; ++y) {
    const std::size_t row = y / factor;
    for (std::size_t x = 0; x < image.Width; ++x) {
      if (!PixelIsSet(image, x, y)) continue;
      shrunk.Bands[row / MmpRowsPerBand * shrunk.Width + x / factor] |=
          static_cast<std::uint8_t>(1 << (row % MmpRowsPerBand));
    }
  }
  return shrunk;
}

MonoImage ImageFromValues(std::vector<std::uint8_t> values, std::optional<std::size_t> width) {
  const std::string count = std::to_string(values.size());
  MonoImage image;
  if (width) {
    if (values.empty()) throw ViewError(ViewMessageId::NoValues);
    if (values.size() % *width != 0) {
      throw ViewError(ViewMessageId::NotWholeBands, {count, std::to_string(*width)});
    }
    image.Width = *width;
    image.Height = values.size() / *width * MmpRowsPerBand;
    image.Bands = std::move(values);
    return image;
  }
  if (values.size() < HeaderValues) {
    throw ViewError(ViewMessageId::FewerThanHeader, {count});
  }
  image.Width = values[0] | values[1] << 8;
  image.Height = values[2] | values[3] << 8;
  const std::size_t expected = HeaderValues + image.Width * MmpBandCount(image.Height);
  if (values.size() != expected) {
    throw ViewError(ViewMessageId::HeaderMismatch,
                    {std::to_string(image.Width), std::to_string(image.Height), std::to_string(expected), count});
  }
  image.Bands.assign(values.begin() + HeaderValues, values.end());
  return image;
}
