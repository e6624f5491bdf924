// The bytes for firmware in each layout, and the XBM file.
#include "prepare/image_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture from rows of '#' (black) and '.'.
OneBitPicture Picture(const std::vector<std::string>& rows) {
  // Width comes from the first row, or 0 when there are no rows; Black is filled row by row.
  OneBitPicture picture{rows.empty() ? 0 : rows[0].size(), rows.size(), {}};
  for (const std::string& row : rows) {
    for (char c : row) picture.Black.push_back(c == '#');
  }
  return picture;
}

// 5 x 10: a ">" whose rows cross a band's edge; 9 x 2: a row longer than a byte.
const OneBitPicture Chevron =
    Picture({"#....", ".#...", "..#..", "...#.", "....#", "....#", "...#.", "..#..", ".#...", "#...."});
const OneBitPicture Wide = Picture({"#.......#", ".#######."});

TEST(ImageLayoutTest, LaysOutTheBlackPixelsAsEachLibraryReadsThem) {
  struct Case {
    const OneBitPicture& Picture;
    ImageLayout Layout;
    std::vector<std::uint8_t> Expected;
  };
  // Mmp writes width and height as 16-bit little-endian, then, for each band of 8 rows, one byte
  // per column with the top row in bit 0; column 2 of Chevron has rows 2 and 7 set, giving 0x84.
  // Adafruit writes rows of bytes with the leftmost pixel in bit 7, and Xbm the same with it in
  // bit 0, so Wide's ninth pixel starts a second byte, 0x80 or 0x01.
  const Case cases[] = {
      {Chevron, ImageLayout::Mmp, {5, 0, 10, 0, 0x01, 0x02, 0x84, 0x48, 0x30, 0x02, 0x01, 0x00, 0x00, 0x00}},
      {Chevron, ImageLayout::Adafruit, {0x80, 0x40, 0x20, 0x10, 0x08, 0x08, 0x10, 0x20, 0x40, 0x80}},
      {Chevron, ImageLayout::Xbm, {0x01, 0x02, 0x04, 0x08, 0x10, 0x10, 0x08, 0x04, 0x02, 0x01}},
      {Wide, ImageLayout::Mmp, {9, 0, 2, 0, 0x01, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x01}},
      {Wide, ImageLayout::Adafruit, {0x80, 0x80, 0x7F, 0x00}},
      {Wide, ImageLayout::Xbm, {0x01, 0x01, 0xFE, 0x00}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LayoutBytes(c.Picture, c.Layout), c.Expected) << static_cast<int>(c.Layout) << " " << c.Picture.Width;
  }
}

TEST(ImageLayoutTest, WritesAStandardXbmFile) {
  // The bytes are the Xbm layout of Wide, under names built from the given prefix.
  EXPECT_EQ(XbmFile(Wide, "wide"),
            "#define wide_width 9\n"
            "#define wide_height 2\n"
            "static unsigned char wide_bits[] = {\n"
            "  0x01, 0x01, 0xFE, 0x00\n"
            "};\n");
}

}  // namespace
