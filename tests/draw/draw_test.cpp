#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "talvorin_draw.h"

namespace {

struct Size {
  int width, height;
};

using Bytes = std::vector<unsigned char>;

int Pages(int height) { return (height + 7) / 8; }

// An MMP image of random pixels. The unused rows at the bottom of the last
// band are set too: nothing below the image's height may be drawn.
Bytes RandomImage(Size size, std::mt19937 &random) {
  Bytes image = {static_cast<unsigned char>(size.width), static_cast<unsigned char>(size.width >> 8),
                 static_cast<unsigned char>(size.height), static_cast<unsigned char>(size.height >> 8)};
  for (int i = 0; i < size.width * Pages(size.height); ++i) image.push_back(static_cast<unsigned char>(random()));
  return image;
}

bool Pixel(const unsigned char *pages, int width, int x, int y) { return pages[y / 8 * width + x] >> (y % 8) & 1; }

void SetPixel(unsigned char *pages, int width, int x, int y, bool lit) {
  unsigned char &byte = pages[y / 8 * width + x];
  const auto bit = static_cast<unsigned char>(1 << (y % 8));
  byte = static_cast<unsigned char>(lit ? byte | bit : byte & ~bit);
}

// The plain reference: one pixel at a time, those outside the frame left out.
void ReferenceDraw(Bytes &frame, Size frame_size, const Bytes &image, int x, int y, talvorin_mode mode) {
  const int width = image[0] | image[1] << 8, height = image[2] | image[3] << 8;
  for (int row = 0; row < height; ++row) {
    const std::int64_t fy = std::int64_t{y} + row;
    if (fy < 0 || fy >= frame_size.height) continue;
    for (int column = 0; column < width; ++column) {
      const std::int64_t fx = std::int64_t{x} + column;
      if (fx < 0 || fx >= frame_size.width) continue;
      const bool lit = Pixel(image.data() + 4, width, column, row);
      const bool old = Pixel(frame.data(), frame_size.width, int(fx), int(fy));
      const bool now = mode == TALVORIN_SET      ? old || lit
                       : mode == TALVORIN_CLEAR  ? old && !lit
                       : mode == TALVORIN_INVERT ? old != lit
                                                 : lit;
      SetPixel(frame.data(), frame_size.width, int(fx), int(fy), now);
    }
  }
}

// The first pixel where the frames differ, or "".
std::string FirstDifference(const Bytes &expected, const Bytes &actual, Size frame_size) {
  if (expected == actual) return "";
  for (int y = 0; y < frame_size.height; ++y) {
    for (int x = 0; x < frame_size.width; ++x) {
      const bool want = Pixel(expected.data(), frame_size.width, x, y);
      if (want != Pixel(actual.data(), frame_size.width, x, y)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") should be " + (want ? "lit" : "dark");
      }
    }
  }
  // Rows past a height that is not a multiple of 8 belong to no pixel and
  // stay as they were.
  return "bits below the frame's last row changed";
}

// Positions along one axis: eight on either side of each place where the
// overlap changes (fully outside, partly inside, fully inside), so every
// position mod 8 meets every edge, and the extremes of int.
std::vector<int> Positions(int image_size, int frame_size) {
  std::vector<int> positions = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  for (const int edge : {-image_size, 0, frame_size - image_size, frame_size}) {
    for (int offset = -8; offset <= 8; ++offset) positions.push_back(edge + offset);
  }
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return positions;
}

const char *ModeName(talvorin_mode mode) {
  switch (mode) {
    case TALVORIN_SET:
      return "set";
    case TALVORIN_CLEAR:
      return "clear";
    case TALVORIN_INVERT:
      return "invert";
    default:
      return "copy";
  }
}

class DrawSweep : public testing::TestWithParam<std::tuple<Size, Size>> {};

TEST_P(DrawSweep, MatchesThePlainReferenceAtEveryPositionAndMode) {
  const auto [image_size, frame_size] = GetParam();
  std::mt19937 random(static_cast<unsigned>(image_size.width * 1000 + frame_size.height));
  const Bytes image = RandomImage(image_size, random);
  Bytes background(static_cast<std::size_t>(frame_size.width * Pages(frame_size.height)));
  for (auto &byte : background) byte = static_cast<unsigned char>(random());

  for (const talvorin_mode mode : {TALVORIN_SET, TALVORIN_CLEAR, TALVORIN_INVERT, TALVORIN_COPY}) {
    for (const int y : Positions(image_size.height, frame_size.height)) {
      for (const int x : Positions(image_size.width, frame_size.width)) {
        Bytes expected = background, actual = background;
        ReferenceDraw(expected, frame_size, image, x, y, mode);
        talvorin_draw(actual.data(), unsigned(frame_size.width), unsigned(frame_size.height), image.data(), x, y, mode);
        const std::string difference = FirstDifference(expected, actual, frame_size);
        if (!difference.empty()) {
          FAIL() << ModeName(mode) << " at (" << x << ", " << y << "): " << difference;
        }
      }
    }
  }
}

std::string SizeName(Size size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

INSTANTIATE_TEST_SUITE_P(
    ImagesOnPanels, DrawSweep,
    testing::Combine(testing::Values(Size{1, 1}, Size{7, 3}, Size{8, 8}, Size{13, 13}, Size{50, 20}, Size{128, 64}),
                     testing::Values(Size{128, 64}, Size{128, 32}, Size{96, 16}, Size{21, 13})),
    [](const auto &info) { return SizeName(std::get<0>(info.param)) + "_on_" + SizeName(std::get<1>(info.param)); });

TEST(Draw, ReadsTheLargestSizeFromTheHeader) {
  const unsigned char header[] = {0x40, 0x01, 0xF0, 0x00};
  EXPECT_EQ(talvorin_width(header), 320u);
  EXPECT_EQ(talvorin_height(header), 240u);
}

// The largest image on the largest panel, shifted so that bands and pages
// do not line up: every index into either buffer is in use.
TEST(Draw, LargestImageOnTheLargestPanel) {
  std::mt19937 random(320);
  const Size size{320, 240};
  const Bytes image = RandomImage(size, random);
  for (const int offset : {0, -3, 5}) {
    Bytes expected(320 * 30), actual(320 * 30);
    ReferenceDraw(expected, size, image, offset, offset, TALVORIN_COPY);
    talvorin_draw(actual.data(), 320, 240, image.data(), offset, offset, TALVORIN_COPY);
    EXPECT_EQ(FirstDifference(expected, actual, size), "") << "offset " << offset;
  }
}

}  // namespace
