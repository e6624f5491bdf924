/*
 * Checks PreparePicture and ScaledSize against hand-worked results: turning before flipping,
 * scaling and cropping as if turned first, placement and padding in the area, exact area
 * averaging, alpha compositing, Otsu and fixed thresholds, dithering and option validation. Most
 * tests build small pictures with the helpers, run them through PreparePicture and compare the
 * one-bit result as character rows, recovered levels or a white share.
 */
#include "prepare/prepare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/prepare/pictures.h"

namespace {

// A threshold of 128 unless given, so the result doesn't depend on the split worked out from the
// picture's own levels.
PrepareOptions Fixed(int threshold = 128) {
  PrepareOptions options;
  options.Threshold = threshold;
  return options;
}

// Quarter turns and flips to apply, with the rows the result must show.
struct OrientationCase {
  int Turns;
  bool FlipX, FlipY;
  std::vector<std::string> Rows;
};

TEST(PrepareTest, TurnsClockwiseThenFlipsTheTurnedPicture) {
  const RgbaPicture picture = Drawn({"#..", "##."});
  // Turned once clockwise, the 3 by 2 source's left column read upwards becomes the top row "##";
  // flips act on the turned picture, and -1 turn gives the same as 3.
  const OrientationCase cases[] = {
      {0, false, false, {"#..", "##."}},      {1, false, false, {"##", "#.", ".."}},
      {2, false, false, {".##", "..#"}},      {3, false, false, {"..", ".#", "##"}},
      {-1, false, false, {"..", ".#", "##"}}, {0, true, false, {"..#", ".##"}},
      {0, false, true, {"##.", "#.."}},       {1, true, false, {"##", ".#", ".."}},
      {1, false, true, {"..", "#.", "##"}},   {1, true, true, {"..", ".#", "##"}},
  };
  for (const auto& [turns, flipX, flipY, rows] : cases) {
    PrepareOptions options = Fixed();
    options.QuarterTurns = turns;
    options.FlipX = flipX;
    options.FlipY = flipY;
    EXPECT_EQ(RowsOf(PreparePicture(picture, options)), rows) << turns << flipX << flipY;
  }
}

// The rows of a picture turned and flipped, worked out on its own.
std::vector<std::string> Oriented(const std::vector<std::string>& rows, int turns, bool flipX, bool flipY) {
  std::vector<std::string> result = rows;
  for (int turn = 0; turn < turns; ++turn) {
    // Each turn swaps the sides: one row per old column and one column per old row.
    std::vector<std::string> turned(result[0].size(), std::string(result.size(), ' '));
    for (std::size_t y = 0; y < result.size(); ++y) {
      // Pixel (x, y) moves to row x, column height - 1 - y, a clockwise quarter turn; in "#..",
      // "##." the '#' at (0, 1) lands at the top left.
      for (std::size_t x = 0; x < result[0].size(); ++x) turned[x][result.size() - 1 - y] = result[y][x];
    }
    result = turned;
  }
  if (flipX) {
    for (std::string& row : result) std::reverse(row.begin(), row.end());
  }
  if (flipY) std::reverse(result.begin(), result.end());
  return result;
}

// Scaling and cropping happen in the source's orientation; the result must
// be that of turning first.
TEST(PrepareTest, ScalesAndCropsAsIfTurnedFirst) {
  const RgbaPicture picture = PictureOf(13, 7, [](std::size_t x, std::size_t y) {
    const auto level = static_cast<std::uint8_t>((x * 37 + y * 91 + x * y * 13) % 256);
    return Rgba{level, level, level};
  });
  for (const ScaleMode scale : {ScaleMode::Stretch, ScaleMode::None}) {
    for (int turns = 0; turns < 4; ++turns) {
      for (const bool flipX : {false, true}) {
        for (const bool flipY : {false, true}) {
          PrepareOptions plain = Fixed(100);
          plain.Scale = scale;
          // For odd turns the 5 by 4 area seen after turning is 4 by 5 before it, so plain scales
          // to the area the turned run fills.
          plain.Size = turns % 2 ? PictureSize{4, 5} : PictureSize{5, 4};
          PrepareOptions turned = plain;
          turned.Size = PictureSize{5, 4};
          turned.QuarterTurns = turns;
          turned.FlipX = flipX;
          turned.FlipY = flipY;
          if (scale == ScaleMode::None) plain.Size.reset();  // the whole picture, cropped below
          std::vector<std::string> expected = Oriented(RowsOf(PreparePicture(picture, plain)), turns, flipX, flipY);
          if (scale == ScaleMode::None) {
            // Centred crop of the oriented reference: 13 by 7 gives left 4 and top 1, while 7 by
            // 13 after an odd turn gives left 1 and top 4.
            const std::size_t left = (expected[0].size() - 5) / 2, top = (expected.size() - 4) / 2;
            expected.erase(expected.begin(), expected.begin() + top);
            expected.resize(4);
            for (std::string& row : expected) row = row.substr(left, 5);
          }
          EXPECT_EQ(RowsOf(PreparePicture(picture, turned)), expected)
              << static_cast<int>(scale) << turns << flipX << flipY;
        }
      }
    }
  }
}

// Source size, area and mode for one run, the sizes expected from ScaledSize and the result, and
// the rectangle the all-black source must fill, the rest being white padding.
struct PlacementCase {
  PictureSize Source;
  std::optional<PictureSize> Size;
  ScaleMode Scale;
  int Turns;
  PictureSize Scaled;  // what ScaledSize tells a decoder
  PictureSize Result;
  std::size_t Left, Top, Width, Height;  // where the black picture lies
};

TEST(PrepareTest, FitsStretchesOrCropsIntoTheAreaAndCentres) {
  // Without a Size the area is 320 by 240 and Fit only shrinks: 1000 by 100 becomes 320 by 32, or
  // 24 by 240 turned once, and a side that would round to nothing keeps one pixel. With a Size,
  // Fit also enlarges: 10 by 10 becomes 64 by 64 at left 32, and 300 by 10 becomes 128 by 4 at top
  // (64 - 4) / 2 = 30. None crops to the area.
  const PlacementCase cases[] = {
      {{200, 100}, {}, ScaleMode::Fit, 0, {200, 100}, {200, 100}, 0, 0, 200, 100},
      {{640, 480}, {}, ScaleMode::Fit, 0, {320, 240}, {320, 240}, 0, 0, 320, 240},
      {{1000, 100}, {}, ScaleMode::Fit, 0, {320, 32}, {320, 32}, 0, 0, 320, 32},
      {{1000, 100}, {}, ScaleMode::Fit, 1, {24, 240}, {24, 240}, 0, 0, 24, 240},
      {{5000, 3}, {}, ScaleMode::Fit, 0, {320, 1}, {320, 1}, 0, 0, 320, 1},
      {{1000, 100}, {}, ScaleMode::Stretch, 0, {320, 32}, {320, 32}, 0, 0, 320, 32},
      {{400, 300}, {}, ScaleMode::None, 0, {400, 300}, {320, 240}, 0, 0, 320, 240},
      {{200, 100}, PictureSize{128, 64}, ScaleMode::Fit, 0, {128, 64}, {128, 64}, 0, 0, 128, 64},
      {{100, 100}, PictureSize{128, 64}, ScaleMode::Fit, 0, {64, 64}, {128, 64}, 32, 0, 64, 64},
      {{10, 10}, PictureSize{128, 64}, ScaleMode::Fit, 0, {64, 64}, {128, 64}, 32, 0, 64, 64},
      {{300, 10}, PictureSize{128, 64}, ScaleMode::Fit, 0, {128, 4}, {128, 64}, 0, 30, 128, 4},
      {{300, 10}, PictureSize{128, 64}, ScaleMode::Fit, 3, {2, 64}, {128, 64}, 63, 0, 2, 64},
      {{100, 100}, PictureSize{128, 64}, ScaleMode::Stretch, 0, {128, 64}, {128, 64}, 0, 0, 128, 64},
      {{100, 100}, PictureSize{128, 64}, ScaleMode::None, 0, {100, 100}, {128, 64}, 14, 0, 100, 64},
      {{7, 9}, PictureSize{10, 4}, ScaleMode::None, 1, {9, 7}, {10, 4}, 0, 0, 9, 4},
      {{0, 5}, PictureSize{8, 8}, ScaleMode::Fit, 0, {0, 0}, {8, 8}, 0, 0, 0, 0},
      {{0, 5}, {}, ScaleMode::Stretch, 0, {0, 5}, {0, 5}, 0, 0, 0, 5},
  };
  for (const PlacementCase& c : cases) {
    PrepareOptions options = Fixed();
    options.Size = c.Size;
    options.Scale = c.Scale;
    options.QuarterTurns = c.Turns;
    const RgbaPicture picture = PictureOf(c.Source.Width, c.Source.Height, [](std::size_t, std::size_t) {
      return Rgba{0, 0, 0};
    });
    // ScaledSize is given the size after turning, so odd turns swap the source's sides first.
    const PictureSize turned = c.Turns % 2 ? PictureSize{c.Source.Height, c.Source.Width} : c.Source;
    EXPECT_EQ(ScaledSize(turned, options), c.Scaled) << c.Source.Width << "x" << c.Source.Height;
    const OneBitPicture result = PreparePicture(picture, options);
    ASSERT_EQ((PictureSize{result.Width, result.Height}), c.Result) << c.Source.Width << "x" << c.Source.Height;
    for (std::size_t y = 0; y < result.Height; ++y) {
      for (std::size_t x = 0; x < result.Width; ++x) {
        const bool inside = x >= c.Left && x < c.Left + c.Width && y >= c.Top && y < c.Top + c.Height;
        ASSERT_EQ(result.Black[y * result.Width + x], inside)
            << c.Source.Width << "x" << c.Source.Height << " at " << x << "," << y;
      }
    }
  }
}

// A tall black picture with no Size must stay within 320 by 240 under every scale mode, including
// None, which crops.
TEST(PrepareTest, NeverGoesPastTheLimit) {
  const RgbaPicture tall = PictureOf(3, 2000, [](std::size_t, std::size_t) { return Rgba{0, 0, 0}; });
  for (const ScaleMode scale : {ScaleMode::Fit, ScaleMode::Stretch, ScaleMode::None}) {
    PrepareOptions options;
    options.Scale = scale;
    const OneBitPicture result = PreparePicture(tall, options);
    EXPECT_LE(result.Width, 320u);
    EXPECT_LE(result.Height, 240u);
  }
}

// A picture, the area and mode it is scaled by, and the grey level each result pixel must have
// before thresholding.
struct LevelCase {
  const char* Name;
  RgbaPicture Picture;
  PictureSize Size;
  ScaleMode Scale;
  std::vector<int> Levels;
};

TEST(PrepareTest, AveragesAreasExactly) {
  // Averages round half up: 0, 255, 255, 0 gives 127.5 and so 128. In thirds each result pixel
  // covers one and a half sources: (0 + 255 / 2) / 1.5 = 85 and (255 / 2 + 90) / 1.5 = 145.
  const LevelCase cases[] = {
      {"halves", Greys({{0, 255}, {255, 0}}), {1, 1}, ScaleMode::Fit, {128}},
      {"thirds", Greys({{0, 255, 90}}), {2, 1}, ScaleMode::Stretch, {85, 145}},
      {"blocks",
       Greys({{10, 20, 200, 200}, {30, 40, 100, 0}, {7, 7, 255, 255}, {7, 7, 255, 254}}),
       {2, 2},
       ScaleMode::Fit,
       {25, 125, 7, 255}},
      {"both axes uneven",
       Greys({{0, 30, 60}, {90, 120, 150}, {180, 210, 240}}),
       {2, 2},
       ScaleMode::Fit,
       // Each corner takes 4/9 of its corner, 2/9 of two edges, 1/9 of the centre.
       {40, 80, 160, 200}},
      {"enlarged", Greys({{0, 255}}), {3, 1}, ScaleMode::Stretch, {0, 128, 255}},
      {"one pixel enlarged", Greys({{77}}), {3, 3}, ScaleMode::Fit, std::vector<int>(9, 77)},
  };
  for (const LevelCase& c : cases) {
    PrepareOptions options;
    options.Size = c.Size;
    options.Scale = c.Scale;
    EXPECT_EQ(LevelsOf(c.Picture, options), c.Levels) << c.Name;
  }
}

TEST(PrepareTest, CompositesTransparentPartsOverTheBackground) {
  struct Case {
    Rgba Pixel;
    int OverWhite, OverBlack;
  };
  // Pure red, green and blue give 76, 150 and 29. Alpha blends with the background: 200 at alpha
  // 51 gives 200 * 51 / 255 = 40 over black and 40 + 204 = 244 over white.
  const Case cases[] = {
      {{0, 0, 0, 0}, 255, 0},       {{0, 0, 0, 128}, 127, 0},     {{200, 200, 200, 51}, 244, 40},
      {{255, 0, 0, 255}, 76, 76},   {{0, 255, 0, 255}, 150, 150}, {{0, 0, 255, 255}, 29, 29},
      {{255, 255, 255, 1}, 255, 1},
  };
  for (const Case& c : cases) {
    const auto& [pixel, overWhite, overBlack] = c;
    const RgbaPicture picture = PictureOf(1, 1, [&c](std::size_t, std::size_t) { return c.Pixel; });
    PrepareOptions options;
    EXPECT_EQ(LevelsOf(picture, options), std::vector<int>{overWhite}) << +pixel.Red << "," << +pixel.Alpha;
    options.Background = BackgroundColour::Black;
    EXPECT_EQ(LevelsOf(picture, options), std::vector<int>{overBlack}) << +pixel.Red << "," << +pixel.Alpha;
  }
}

// Two levels, in stripes of a few pixels each.
RgbaPicture TwoLevels(std::size_t width, std::size_t height, std::uint8_t dark, std::uint8_t light) {
  return PictureOf(width, height, [=](std::size_t x, std::size_t y) {
    // Bands three pixels wide shift by one band per row, and three of every five bands are dark.
    const std::uint8_t level = (x / 3 + y) % 5 < 3 ? dark : light;
    return Rgba{level, level, level};
  });
}

TEST(PrepareTest, OtsuSplitsTheLevelsOfThePictureOnly) {
  struct Case {
    std::uint8_t Dark, Light;
    std::optional<PictureSize> Size;
  };
  // With the padding counted, 100 and 160 would both fall below a split
  // between them and the white padding.
  const Case cases[] = {{40, 200, {}}, {100, 160, {}}, {100, 160, PictureSize{128, 64}}, {250, 252, {}}};
  for (const auto& [dark, light, size] : cases) {
    const RgbaPicture picture = TwoLevels(30, 30, dark, light);
    PrepareOptions options;
    options.Size = size;
    options.Scale = ScaleMode::None;
    const OneBitPicture result = PreparePicture(picture, options);
    // With no Size the 30 by 30 picture fits the default area uncropped; with 128 by 64 it sits at
    // left 49 and top 17 among white padding.
    const std::size_t left = (result.Width - 30) / 2, top = (result.Height - 30) / 2;
    for (std::size_t y = 0; y < result.Height; ++y) {
      for (std::size_t x = 0; x < result.Width; ++x) {
        const bool inside = x >= left && x < left + 30 && y >= top && y < top + 30;
        // Only the picture's dark pixels may be black; its light ones and all padding must be
        // white, even for levels 250 and 252.
        const bool darkPixel = inside && picture.Pixels[((y - top) * 30 + x - left) * 4] == dark;
        ASSERT_EQ(result.Black[y * result.Width + x], darkPixel) << +dark << "," << +light << " at " << x << "," << y;
      }
    }
  }
}

TEST(PrepareTest, OtsuSplitsAFlatPictureAtTheMiddle) {
  // A flat picture gives the split nothing to separate; 127 must come out all black and 128 all
  // white.
  for (const std::uint8_t level : {std::uint8_t{127}, std::uint8_t{128}}) {
    const RgbaPicture flat = PictureOf(4, 4, [=](std::size_t, std::size_t) { return Rgba{level, level, level}; });
    const OneBitPicture result = PreparePicture(flat, {});
    EXPECT_EQ(WhiteShare(result), level < 128 ? 0.0 : 1.0) << +level;
  }
}

TEST(PrepareTest, DithersAFlatGreyToItsDensity) {
  struct Case {
    DitherMethod Method;
    std::vector<int> Levels;
    double Tolerance;
  };
  // Atkinson passes on only six eighths of each error, which adds contrast:
  // a steady level g even stays white once g - 3/4 (255 - g) reaches the
  // threshold. The ordered pattern has sixteen steps.
  const Case cases[] = {
      {DitherMethod::FloydSteinberg, {32, 64, 128, 191, 230}, 0.02},
      {DitherMethod::Atkinson, {100, 128, 160}, 0.05},
      {DitherMethod::Ordered, {32, 64, 128, 191, 230}, 1.0 / 32},
  };
  for (const auto& [method, levels, tolerance] : cases) {
    for (const int level : levels) {
      const RgbaPicture flat = PictureOf(64, 64, [=](std::size_t, std::size_t) {
        return Rgba{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(level),
                    static_cast<std::uint8_t>(level)};
      });
      PrepareOptions options = Fixed();
      options.Dither = method;
      // A flat level g should leave about g / 255 of the 4096 pixels white, 128 giving about 0.50.
      const double expected = level / 255.0;
      EXPECT_NEAR(WhiteShare(PreparePicture(flat, options)), expected, tolerance)
          << static_cast<int>(method) << " " << level;
    }
  }
}

TEST(PrepareTest, DitheringKeepsBlackAndWhitePureAtAnyThreshold) {
  // Pure black is below every allowed threshold and pure white reaches every one, so each pixel
  // already matches its output and no method may flip it.
  const RgbaPicture picture = Drawn({"##..##..", "..##..##", "####....", "....####"});
  for (const DitherMethod method :
       {DitherMethod::None, DitherMethod::FloydSteinberg, DitherMethod::Atkinson, DitherMethod::Ordered}) {
    for (const int threshold : {1, 2, 128, 254, 255}) {
      PrepareOptions options = Fixed(threshold);
      options.Dither = method;
      EXPECT_EQ(RowsOf(PreparePicture(picture, options)),
                (std::vector<std::string>{"##..##..", "..##..##", "####....", "....####"}))
          << static_cast<int>(method) << " " << threshold;
    }
  }
}

TEST(PrepareTest, ThresholdDecidesWhatIsBlack) {
  const RgbaPicture picture = Greys({{0, 99, 100, 101, 255}});
  // A level is black only when below the threshold: 100 turns 99 black and leaves 100 white.
  for (const auto& [threshold, row] : {std::pair{1, "#...."}, {100, "##..."}, {101, "###.."}, {255, "####."}}) {
    EXPECT_EQ(RowsOf(PreparePicture(picture, Fixed(threshold))), std::vector<std::string>{row}) << threshold;
  }
}

TEST(PrepareTest, PaddingStaysInTheBackgroundThroughDitherAndInversion) {
  // A 10 by 10 grey picture in a 16 by 12 area with None sits at left 3 and top 1; every other
  // pixel must hold the background's value whatever the dithering or inversion.
  const RgbaPicture picture = PictureOf(10, 10, [](std::size_t, std::size_t) { return Rgba{90, 90, 90}; });
  for (const BackgroundColour background : {BackgroundColour::White, BackgroundColour::Black}) {
    for (const DitherMethod method :
         {DitherMethod::None, DitherMethod::FloydSteinberg, DitherMethod::Atkinson, DitherMethod::Ordered}) {
      for (const bool invert : {false, true}) {
        PrepareOptions options;
        options.Size = PictureSize{16, 12};
        options.Scale = ScaleMode::None;
        options.Background = background;
        options.Dither = method;
        options.Invert = invert;
        const OneBitPicture result = PreparePicture(picture, options);
        PrepareOptions plain = options;
        plain.Size.reset();
        // The same options without a Size give the picture alone, 10 by 10, against which the
        // inside is compared.
        const OneBitPicture alone = PreparePicture(picture, plain);
        const std::uint8_t padding = background == BackgroundColour::Black;
        for (std::size_t y = 0; y < 12; ++y) {
          for (std::size_t x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 13 && y >= 1 && y < 11;
            ASSERT_EQ(result.Black[y * 16 + x], inside ? alone.Black[(y - 1) * 10 + x - 3] : padding)
                << static_cast<int>(background) << static_cast<int>(method) << invert << " at " << x << "," << y;
          }
        }
        // No threshold is set, so the flat 90 is split as the flat-picture test requires: black
        // below 128, and white once inverted.
        if (method == DitherMethod::None) {
          EXPECT_EQ(alone.Black[0], invert ? 0 : 1);
        }
      }
    }
  }
}

TEST(PrepareTest, AFittedRingStaysRound) {
  // A ring with radii 80 and 96 about the centre of a 200 by 200 picture; fitted into 128 by 64 it
  // becomes 64 by 64 at left 32, its outside spanning about 61 pixels.
  const RgbaPicture ring = PictureOf(200, 200, [](std::size_t x, std::size_t y) {
    const double dx = static_cast<double>(x) - 99.5, dy = static_cast<double>(y) - 99.5;
    const double distance = dx * dx + dy * dy;
    return distance >= 80 * 80 && distance <= 96 * 96 ? Rgba{0, 0, 0} : Rgba{255, 255, 255};
  });
  PrepareOptions options;
  options.Size = PictureSize{128, 64};
  const OneBitPicture result = PreparePicture(ring, options);
  // The box starts inverted so that a result with no black fails the ASSERT below.
  std::size_t left = result.Width, right = 0, top = result.Height, bottom = 0;
  for (std::size_t y = 0; y < result.Height; ++y) {
    for (std::size_t x = 0; x < result.Width; ++x) {
      if (!result.Black[y * result.Width + x]) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_LT(left, right);
  // Equal extents show that Fit kept the aspect ratio rather than stretching.
  EXPECT_EQ(right - left, bottom - top);
  EXPECT_GE(bottom - top, 58u);
  EXPECT_EQ(left + right, 127u);  // centred
  // And round between its extremes: the ring's middle row is lit at both sides only.
  const std::size_t middle = (top + bottom) / 2;
  EXPECT_EQ(result.Black[middle * result.Width + left], 1);
  // Column 64 is the middle of the area and falls inside the ring's hole.
  EXPECT_EQ(result.Black[middle * result.Width + 64], 0);
}

TEST(PrepareTest, RefusesOptionsOutsideTheirRanges) {
  const RgbaPicture picture = Drawn({"#."});
  PrepareOptions options;
  // Thresholds outside 1 to 255 are refused.
  for (const int threshold : {0, 256, -5}) {
    options.Threshold = threshold;
    EXPECT_THROW(PreparePicture(picture, options), std::invalid_argument) << threshold;
  }
  // Unset the threshold so that only the size is at fault below; areas must lie within 1 to 320 by
  // 1 to 240, and ScaledSize refuses them too.
  options.Threshold.reset();
  for (const PictureSize size : {PictureSize{321, 10}, PictureSize{10, 241}, PictureSize{0, 10}, PictureSize{10, 0}}) {
    options.Size = size;
    EXPECT_THROW(PreparePicture(picture, options), std::invalid_argument) << size.Width << "x" << size.Height;
    EXPECT_THROW(ScaledSize({2, 1}, options), std::invalid_argument);
  }
  RgbaPicture shortPicture = picture;
  // One byte short of width * height * 4 is refused.
  shortPicture.Pixels.pop_back();
  EXPECT_THROW(PreparePicture(shortPicture, {}), std::invalid_argument);
}

}  // namespace
