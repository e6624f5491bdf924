/*
 * Tests OneBitBmpFile, which writes a OneBitPicture as a 1-bit BMP. One test checks it byte for
 * byte. Others load the bytes into a TBitmap and check the converted text or each pixel, across
 * row widths on either side of byte and four-byte boundaries, and for pictures with no pixels.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "prepare/prepare.h"
#include "tests/support/checkerboard.h"
#include "tests/support/conversion.h"

namespace {

// Fills Black row by row, top row first, with one entry per pixel taken from the callback.
OneBitPicture OneBit(std::size_t width, std::size_t height, bool (*black)(std::size_t x, std::size_t y)) {
  OneBitPicture picture{width, height, {}};
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) picture.Black.push_back(black(x, y));
  }
  return picture;
}

TEST(OneBitBmpFileTest, WritesABottomUpFileWithBlackFirst) {
  // Row 0: black, white, black; row 1: all white.
  const OneBitPicture picture = OneBit(3, 2, [](std::size_t x, std::size_t y) { return y == 0 && x != 1; });
  // Worked layout: 14 + 40 header bytes and 8 palette bytes put the pixels at 62, and each 3-pixel
  // row takes one byte padded to 4, so the file is 70 bytes and the image 8; 0x0B13 is 2835. Black
  // is index 0, so the top row black, white, black is 0 1 0 in the top bits, 0x40, and the
  // all-white row is 0xE0.
  const std::vector<std::uint8_t> expected = {
      'B',  'M', 70, 0, 0,   0,   0,   0, 0,    0,    62, 0, 0,    0,           // file header
      40,   0,   0,  0, 3,   0,   0,   0, 2,    0,    0,  0, 1,    0,    1, 0,  // size, width, height, planes, bits
      0,    0,   0,  0, 8,   0,   0,   0, 0x13, 0x0B, 0,  0, 0x13, 0x0B, 0, 0,  // compression, image size, resolution
      2,    0,   0,  0, 0,   0,   0,   0,                                       // colours
      0,    0,   0,  0, 255, 255, 255, 0,                                       // black, white
      0xE0, 0,   0,  0,                                                         // bottom row: white
      0x40, 0,   0,  0,                                                         // top row
  };
  EXPECT_EQ(OneBitBmpFile(picture), expected);
}

TEST(OneBitBmpFileTest, ConvertsAsItIs) {
  const OneBitPicture checkerboard = OneBit(10, 9, [](std::size_t x, std::size_t y) { return (x + y) % 2 == 0; });
  const std::vector<std::uint8_t> file = OneBitBmpFile(checkerboard);
  TBitmap bitmap;
  bitmap.LoadFromBytes(std::string(file.begin(), file.end()));
  EXPECT_EQ(ValuesOf(WrittenText(bitmap)), ValuesOf(CheckerboardC));
}

TEST(OneBitBmpFileTest, ConvertsEveryRowWidth) {
  // 31, 32 and 33 fall on either side of a row that fills exactly one 32-bit word.
  for (const std::size_t width : {1u, 7u, 8u, 31u, 32u, 33u, 320u}) {
    const OneBitPicture picture = OneBit(width, 3, [](std::size_t x, std::size_t y) { return (x * 7 + y) % 3 == 0; });
    const std::vector<std::uint8_t> file = OneBitBmpFile(picture);
    TBitmap bitmap;
    bitmap.LoadFromBytes(std::string(file.begin(), file.end()));
    ASSERT_EQ(bitmap.Width, static_cast<int>(width));
    for (std::size_t y = 0; y < 3; ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        EXPECT_EQ(IsBlackPixel(bitmap, static_cast<int>(x), static_cast<int>(y)), picture.Black[y * width + x] == 1)
            << width << " at " << x << "," << y;
      }
    }
  }
}

TEST(OneBitBmpFileTest, WritesPicturesWithoutPixels) {
  // A picture of no width, turned and cropped, keeps its height.
  PrepareOptions options;
  options.QuarterTurns = 1;
  options.Scale = ScaleMode::None;
  const OneBitPicture empty = PreparePicture(RgbaPicture{300, 0, {}}, options);
  EXPECT_EQ(empty.Width, 0u);
  EXPECT_EQ(empty.Height, 240u);
  // Both a zero-width and a zero-height picture must load with the sides they state.
  for (const OneBitPicture& picture : {empty, OneBitPicture{5, 0, {}}}) {
    const std::vector<std::uint8_t> file = OneBitBmpFile(picture);
    TBitmap bitmap;
    bitmap.LoadFromBytes(std::string(file.begin(), file.end()));
    EXPECT_EQ(bitmap.Width, static_cast<int>(picture.Width));
    EXPECT_EQ(bitmap.Height, static_cast<int>(picture.Height));
  }
  // A 5 x 2 picture needs ten entries, so nine are refused.
  EXPECT_THROW(OneBitBmpFile(OneBitPicture{5, 2, std::vector<std::uint8_t>(9)}), std::invalid_argument);
}

}  // namespace
