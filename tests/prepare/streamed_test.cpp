// The preparation takes pixels as decoders hand them over: rows in any
// order, every few pixels of a row, parts of rows, a stored picture with
// the orientation its file gives. Each way gives the bytes of a plain
// reference that holds the whole picture: turned and flipped first, then
// each result pixel averaged over the source pixels it covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pictures.h"
#include "prepare/prepare.h"
#include "prepare/quantise.h"

namespace {

RgbaPicture Turned(const RgbaPicture& picture, int quarterTurns, bool flipX, bool flipY) {
  RgbaPicture result = picture;
  for (int turn = 0; turn < quarterTurns; ++turn) {
    const RgbaPicture from = result;
    result.Width = from.Height;
    result.Height = from.Width;
    // Clockwise: the new top row is the old left column, read upwards.
    for (std::size_t y = 0; y < result.Height; ++y) {
      for (std::size_t x = 0; x < result.Width; ++x) {
        std::copy_n(&from.Pixels[((from.Height - 1 - x) * from.Width + y) * 4], 4,
                    &result.Pixels[(y * result.Width + x) * 4]);
      }
    }
  }
  const RgbaPicture unflipped = result;
  for (std::size_t y = 0; y < result.Height; ++y) {
    for (std::size_t x = 0; x < result.Width; ++x) {
      const std::size_t fromX = flipX ? result.Width - 1 - x : x, fromY = flipY ? result.Height - 1 - y : y;
      std::copy_n(&unflipped.Pixels[(fromY * result.Width + fromX) * 4], 4, &result.Pixels[(y * result.Width + x) * 4]);
    }
  }
  return result;
}

// Grey times 256 of a pixel over the background: Rec. 601 luma in 16-bit
// fixed point, then alpha blended, each step rounded.
std::int64_t GreyOver(const std::uint8_t* pixel, BackgroundColour background) {
  const std::int64_t grey = (19595 * pixel[0] + 38470 * pixel[1] + 7471 * pixel[2] + 128) >> 8;
  const std::int64_t ground = background == BackgroundColour::White ? 255 * 256 : 0;
  return (grey * pixel[3] + ground * (255 - pixel[3]) + 127) / 255;
}

// How much of the source pixels [k, k + 1) lies in result pixel [i, i + 1)
// when `from` pixels become `to`, in units of 1 / to of a source pixel.
std::int64_t Overlap(std::size_t k, std::size_t i, std::size_t from, std::size_t to) {
  const auto start = static_cast<std::int64_t>(std::max(k * to, i * from));
  const auto end = static_cast<std::int64_t>(std::min((k + 1) * to, (i + 1) * from));
  return std::max<std::int64_t>(0, end - start);
}

// The levels of the rectangle `taken` of the picture scaled to `size`.
GreyPlane AreaAverage(const RgbaPicture& picture, const PixelRect& taken, PictureSize size,
                      BackgroundColour background) {
  GreyPlane plane{size.Width, size.Height, std::vector<std::uint8_t>(size.Width * size.Height)};
  for (std::size_t i = 0; i < size.Height; ++i) {
    for (std::size_t j = 0; j < size.Width; ++j) {
      std::int64_t weights = 0, sum = 0;
      for (std::size_t y = 0; y < taken.Height; ++y) {
        const std::int64_t rowWeight = Overlap(y, i, taken.Height, size.Height);
        for (std::size_t x = 0; rowWeight > 0 && x < taken.Width; ++x) {
          const std::int64_t weight = rowWeight * Overlap(x, j, taken.Width, size.Width);
          weights += weight;
          sum += weight * GreyOver(&picture.Pixels[((taken.Y + y) * picture.Width + taken.X + x) * 4], background);
        }
      }
      plane.Levels[i * size.Width + j] = static_cast<std::uint8_t>((sum + weights * 128) / (weights * 256));
    }
  }
  return plane;
}

// The prepared picture by the reference: what is taken of the turned
// picture, the size it is scaled to, centred in the area asked for.
OneBitPicture Reference(const RgbaPicture& picture, const PrepareOptions& options) {
  const RgbaPicture turned = Turned(picture, options.QuarterTurns, options.FlipX, options.FlipY);
  const PictureSize area = *options.Size;
  PixelRect taken{0, 0, turned.Width, turned.Height};
  PictureSize scaled = area;
  if (options.Scale == ScaleMode::None) {
    scaled = {std::min(turned.Width, area.Width), std::min(turned.Height, area.Height)};
    taken = {(turned.Width - scaled.Width) / 2, (turned.Height - scaled.Height) / 2, scaled.Width, scaled.Height};
  } else if (options.Scale == ScaleMode::Fit) {
    // The larger proportional size that fits, its other side rounded half up.
    if (turned.Width * area.Height <= turned.Height * area.Width) {
      scaled.Width = (2 * turned.Width * area.Height + turned.Height) / (2 * turned.Height);
    } else {
      scaled.Height = (2 * turned.Height * area.Width + turned.Width) / (2 * turned.Width);
    }
  }
  const GreyPlane grey = AreaAverage(turned, taken, scaled, options.Background);
  const std::vector<std::uint8_t> black =
      Quantised(grey, options.Threshold ? *options.Threshold : OtsuThreshold(grey), options.Dither);
  OneBitPicture result{area.Width, area.Height, {}};
  result.Black.assign(area.Width * area.Height, options.Background == BackgroundColour::Black ? 1 : 0);
  const std::size_t left = (area.Width - scaled.Width) / 2, top = (area.Height - scaled.Height) / 2;
  for (std::size_t y = 0; y < scaled.Height; ++y) {
    for (std::size_t x = 0; x < scaled.Width; ++x) {
      result.Black[(top + y) * area.Width + left + x] = black[y * scaled.Width + x] ^ (options.Invert ? 1 : 0);
    }
  }
  return result;
}

// Grey and colour noise with every level of alpha: every pixel counts.
RgbaPicture Noise(std::size_t width, std::size_t height, unsigned seed) {
  std::mt19937 random(seed);
  return PictureOf(width, height, [&](std::size_t, std::size_t) {
    const auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    return Rgba{byte(), byte(), byte(), byte()};
  });
}

std::span<const std::uint8_t> RowOf(const RgbaPicture& picture, std::size_t y) {
  return {picture.Pixels.data() + y * picture.Width * 4, picture.Width * 4};
}

// Hands the pixels at columns first, first + step, ... of a row over.
void HandSparse(const RgbaPicture& picture, std::size_t y, std::size_t first, std::size_t step, PictureRows& rows) {
  std::vector<std::uint8_t> pixels;
  for (std::size_t x = first; x < picture.Width; x += step) {
    pixels.insert(pixels.end(), picture.Pixels.begin() + static_cast<std::ptrdiff_t>((y * picture.Width + x) * 4),
                  picture.Pixels.begin() + static_cast<std::ptrdiff_t>((y * picture.Width + x) * 4 + 4));
  }
  if (!pixels.empty()) rows.Pixels(y, first, step, pixels);
}

using Delivery = void (*)(const RgbaPicture&, PictureRows&);

void Shuffled(const RgbaPicture& picture, PictureRows& rows) {
  rows.Start({picture.Width, picture.Height}, 1);
  std::vector<std::size_t> order(picture.Height);
  for (std::size_t y = 0; y < order.size(); ++y) order[y] = y;
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  for (const std::size_t y : order) rows.Row(y, RowOf(picture, y));
}

// Adam7's passes, as an interlaced PNG gives them.
void Interlaced(const RgbaPicture& picture, PictureRows& rows) {
  rows.Start({picture.Width, picture.Height}, 1);
  constexpr std::size_t Passes[7][4] = {{0, 8, 0, 8}, {0, 8, 4, 8}, {4, 8, 0, 4}, {0, 4, 2, 4},
                                        {2, 4, 0, 2}, {0, 2, 1, 2}, {1, 2, 0, 1}};
  for (const auto& [firstRow, rowStep, firstColumn, columnStep] : Passes) {
    for (std::size_t y = firstRow; y < picture.Height; y += rowStep) {
      HandSparse(picture, y, firstColumn, columnStep, rows);
    }
  }
}

// Each row in three parts, the transparent pixels left out.
void InParts(const RgbaPicture& picture, PictureRows& rows) {
  rows.Start({picture.Width, picture.Height}, 1);
  for (std::size_t y = picture.Height; y-- > 0;) {
    const std::span<const std::uint8_t> row = RowOf(picture, y);
    const std::size_t third = picture.Width / 3;
    rows.Pixels(y, 0, 1, row.first(third * 4));
    rows.Pixels(y, third, 1, row.subspan(third * 4, third * 4));
    for (std::size_t x = 2 * third; x < picture.Width; ++x) {
      if (row[x * 4 + 3] != 0) rows.Pixels(y, x, 1, row.subspan(x * 4, 4));
    }
  }
}

std::vector<PrepareOptions> OptionSets() {
  std::vector<PrepareOptions> sets;
  for (int turns = 0; turns < 4; ++turns) {
    PrepareOptions options;
    options.QuarterTurns = turns;
    options.FlipX = turns % 2 == 1;
    options.FlipY = turns >= 2;
    options.Size = PictureSize{37, 23};
    options.Dither = static_cast<DitherMethod>(turns);
    options.Background = turns == 3 ? BackgroundColour::Black : BackgroundColour::White;
    options.Invert = turns == 1;
    if (turns == 2) options.Threshold = 100;
    sets.push_back(options);
    options.Scale = turns % 2 == 0 ? ScaleMode::None : ScaleMode::Stretch;
    options.Size = PictureSize{17, 9};
    sets.push_back(options);
    options.Size = PictureSize{320, 240};  // enlarged
    sets.push_back(options);
  }
  return sets;
}

TEST(StreamedPreparation, AnyOrderOfPixelsGivesTheSameBytes) {
  const RgbaPicture picture = Noise(61, 43, 1);
  const struct {
    const char* Name;
    Delivery Deliver;
  } deliveries[] = {{"shuffled rows", Shuffled}, {"interlaced", Interlaced}, {"rows in parts", InParts}};
  for (const PrepareOptions& options : OptionSets()) {
    const std::vector<std::uint8_t> expected = OneBitBmpFile(Reference(picture, options));
    for (const auto& delivery : deliveries) {
      StreamedPreparation preparation(options);
      delivery.Deliver(picture, preparation);
      EXPECT_EQ(OneBitBmpFile(preparation.Finish()), expected)
          << delivery.Name << ", turns " << options.QuarterTurns << ", size " << options.Size->Width;
    }
  }
}

// The stored picture that a file of the orientation holds for the seen one:
// the seen picture's pixel (x, y) is the stored one's at Readings[...].
RgbaPicture Stored(const RgbaPicture& seen, int orientation) {
  const bool transposed = orientation >= 5;
  const std::size_t width = transposed ? seen.Height : seen.Width, height = transposed ? seen.Width : seen.Height;
  // Which stored pixel each orientation shows at (x, y) of the seen picture.
  const auto storedAt = [&](std::size_t x, std::size_t y) -> std::pair<std::size_t, std::size_t> {
    switch (orientation) {
      case 2:
        return {width - 1 - x, y};
      case 3:
        return {width - 1 - x, height - 1 - y};
      case 4:
        return {x, height - 1 - y};
      case 5:
        return {y, x};
      case 6:
        return {y, height - 1 - x};
      case 7:
        return {width - 1 - y, height - 1 - x};
      case 8:
        return {width - 1 - y, x};
      default:
        return {x, y};
    }
  };
  RgbaPicture stored{width, height, std::vector<std::uint8_t>(seen.Pixels.size())};
  for (std::size_t y = 0; y < seen.Height; ++y) {
    for (std::size_t x = 0; x < seen.Width; ++x) {
      const auto [storedX, storedY] = storedAt(x, y);
      std::copy_n(seen.Pixels.begin() + static_cast<std::ptrdiff_t>((y * seen.Width + x) * 4), 4,
                  stored.Pixels.begin() + static_cast<std::ptrdiff_t>((storedY * width + storedX) * 4));
    }
  }
  return stored;
}

TEST(StreamedPreparation, FoldsTheFilesOrientationIntoItsOwn) {
  const RgbaPicture seen = Noise(29, 18, 2);
  for (const PrepareOptions& options : OptionSets()) {
    const std::vector<std::uint8_t> expected = OneBitBmpFile(Reference(seen, options));
    for (int orientation = 1; orientation <= 8; ++orientation) {
      StreamedPreparation preparation(options);
      HandOver(Stored(seen, orientation), orientation, preparation);
      EXPECT_EQ(OneBitBmpFile(preparation.Finish()), expected)
          << "orientation " << orientation << ", turns " << options.QuarterTurns << ", size " << options.Size->Width;
    }
  }
}

}  // namespace
