#include "prepare/tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "pictures.h"
#include "prepare/prepare.h"

namespace {

ToneOptions With(auto change) {
  ToneOptions tone;
  change(tone);
  return tone;
}

GreyPlane PlaneOf(std::vector<std::uint8_t> levels) { return {levels.size(), 1, std::move(levels)}; }

const GreyPlane AnyPlane = PlaneOf({0, 255});

TEST(ToneTest, DefaultsChangeNoGrey) {
  const auto table = ToneTable({}, AnyPlane);
  for (int grey = 0; grey < 256; ++grey) ASSERT_EQ(table[grey], grey);
}

// The fixed-point table against floating point, wherever floating point is
// not within a hair of a half.
TEST(ToneTest, GammaRoundsToTheNearestGreyFromEndToEnd) {
  for (const int hundredths : {10, 45, 99, 101, 220, 1000}) {
    const auto table = ToneTable(With([&](auto& t) { t.GammaHundredths = hundredths; }), AnyPlane);
    EXPECT_EQ(table[0], 0) << hundredths;
    EXPECT_EQ(table[255], 255) << hundredths;
    for (int grey = 1; grey < 255; ++grey) {
      const double exact = 255 * std::pow(grey / 255.0, 100.0 / hundredths);
      if (std::abs(exact - std::floor(exact) - 0.5) < 1e-6) continue;
      ASSERT_EQ(table[grey], std::lround(exact)) << "gamma " << hundredths << " grey " << grey;
    }
  }
  // Above 1 lightens: the middle grey 128 goes to 255 sqrt(128 / 255).
  EXPECT_EQ(ToneTable(With([](auto& t) { t.GammaHundredths = 200; }), AnyPlane)[128], 181);
}

struct TableCase {
  const char* name;
  ToneOptions tone;
  std::vector<std::pair<int, int>> greys;  // in, out
};

TEST(ToneTest, LevelsBrightnessAndContrastAtTheirEdges) {
  const TableCase cases[] = {
      {"levels",
       With([](auto& t) { t.Black = 50, t.White = 200; }),
       {{0, 0}, {50, 0}, {51, 2}, {125, 128}, {200, 255}, {255, 255}}},
      {"narrowest levels", With([](auto& t) { t.Black = 127, t.White = 128; }), {{127, 0}, {128, 255}}},
      {"brightest", With([](auto& t) { t.Brightness = 255; }), {{0, 255}, {128, 255}}},
      {"darkest", With([](auto& t) { t.Brightness = -255; }), {{255, 0}, {128, 0}}},
      {"brighter", With([](auto& t) { t.Brightness = 10; }), {{0, 10}, {245, 255}, {250, 255}}},
      {"double contrast",
       With([](auto& t) { t.Contrast = 100; }),
       {{0, 0}, {64, 1}, {127, 127}, {128, 129}, {191, 255}}},
      {"no contrast", With([](auto& t) { t.Contrast = -100; }), {{0, 128}, {255, 128}}},
      {"half contrast", With([](auto& t) { t.Contrast = -50; }), {{0, 64}, {255, 191}}},
      // Brightness comes before gamma: black brightened to 100 is then lightened.
      {"brightness then gamma", With([](auto& t) { t.Brightness = 100, t.GammaHundredths = 200; }), {{0, 160}}},
      // Levels come before contrast: 125 is stretched to 128, then kept there.
      {"levels then contrast", With([](auto& t) { t.Black = 50, t.White = 200, t.Contrast = 100; }), {{125, 129}}},
  };
  for (const TableCase& c : cases) {
    const auto table = ToneTable(c.tone, AnyPlane);
    for (const auto& [in, out] : c.greys) EXPECT_EQ(table[in], out) << c.name << " at " << in;
    for (int grey = 1; grey < 256; ++grey) ASSERT_LE(table[grey - 1], table[grey]) << c.name;
  }
}

TEST(ToneTest, AutoLevelsStretchThe1stTo99thPercentile) {
  const ToneOptions automatic = With([](auto& t) { t.AutoLevels = true; });
  // One pixel in a hundred at each end is left out.
  std::vector<std::uint8_t> levels(49, 100);
  levels.insert(levels.end(), 49, 150);
  levels.push_back(0);
  levels.push_back(255);
  auto table = ToneTable(automatic, PlaneOf(levels));
  EXPECT_EQ(table[100], 0);
  EXPECT_EQ(table[125], 128);
  EXPECT_EQ(table[150], 255);
  // Two pixels at each end are not left out.
  levels.push_back(0);
  levels.push_back(255);
  table = ToneTable(automatic, PlaneOf(levels));
  EXPECT_EQ(table[100], 100);
  // A picture of one grey, or one already from black to white, keeps its greys.
  for (const auto& plane : {PlaneOf({77}), PlaneOf(std::vector<std::uint8_t>(1000, 200)), PlaneOf({0, 255, 128})}) {
    table = ToneTable(automatic, plane);
    for (int grey = 0; grey < 256; ++grey) ASSERT_EQ(table[grey], grey);
  }
}

TEST(ToneTest, RefusesValuesOutsideTheirRanges) {
  const ToneOptions wrong[] = {
      With([](auto& t) { t.Black = 100, t.White = 100; }),
      With([](auto& t) { t.Black = -1; }),
      With([](auto& t) { t.White = 256; }),
      With([](auto& t) { t.Brightness = 256; }),
      With([](auto& t) { t.Brightness = -256; }),
      With([](auto& t) { t.Contrast = 101; }),
      With([](auto& t) { t.Contrast = -101; }),
      With([](auto& t) { t.GammaHundredths = 9; }),
      With([](auto& t) { t.GammaHundredths = 1001; }),
  };
  for (const ToneOptions& tone : wrong) {
    EXPECT_THROW(ToneTable(tone, AnyPlane), std::invalid_argument);
    PrepareOptions options;
    options.Tone = tone;
    EXPECT_THROW(PreparePicture(Drawn({"#."}), options), std::invalid_argument);
  }
}

// The padding is added after the tone: neither changed by it nor counted
// in the automatic levels.
TEST(ToneTest, LeavesThePaddingAlone) {
  const RgbaPicture picture = Greys({{100, 150}});
  PrepareOptions options;
  options.Size = PictureSize{4, 1};
  options.Scale = ScaleMode::None;
  options.Background = BackgroundColour::Black;
  options.Threshold = 128;
  options.Tone.AutoLevels = true;
  EXPECT_EQ(RowsOf(PreparePicture(picture, options)), std::vector<std::string>{"##.#"});
  options.Tone = With([](auto& t) { t.Brightness = 255; });
  options.Background = BackgroundColour::White;
  options.Invert = true;
  EXPECT_EQ(RowsOf(PreparePicture(picture, options)), std::vector<std::string>{".##."});
}

}  // namespace
