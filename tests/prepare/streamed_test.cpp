// The preparation takes pixels as decoders hand them over: rows in any
// order, every few pixels of a row, parts of rows, a stored picture with
// the orientation its file gives. Each way gives the bytes of the whole
// picture prepared at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "pictures.h"
#include "prepare/prepare.h"

namespace {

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
    const std::vector<std::uint8_t> expected = OneBitBmpFile(PreparePicture(picture, options));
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
    const std::vector<std::uint8_t> expected = OneBitBmpFile(PreparePicture(seen, options));
    for (int orientation = 1; orientation <= 8; ++orientation) {
      StreamedPreparation preparation(options);
      HandOver(Stored(seen, orientation), orientation, preparation);
      EXPECT_EQ(OneBitBmpFile(preparation.Finish()), expected)
          << "orientation " << orientation << ", turns " << options.QuarterTurns << ", size " << options.Size->Width;
    }
  }
}

}  // namespace
