/*
 * Tests two parts of the one-bit conversion against BMP files built in memory. MonoMapTest checks
 * the packed stream through the writer under the global Settings and again through MonoMapBytes
 * directly. The size tests check the width and height header and where each column lands.
 * BlackBlockTest compares every 8 by 8 block from BlackBlock with ExpectedBlack, a model built
 * from the layout, the palette and how many pixel bytes the file keeps.
 */
#include "convert/monomap.h"

#include <gtest/gtest.h>

#include <array>

#include "convert/internal/black_block.h"
#include "convert/settings.h"
#include "convert/writer.h"
#include "runtime/bitmap.h"
#include "tests/support/checkerboard.h"
#include "tests/support/conversion.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds expected streams: Repeat({0x55, 0xAA}, 5) gives ten bytes alternating 0x55 and 0xAA.
Bytes Repeat(const Bytes& unit, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// DarkGrey is one step away from black, showing that only an exact 0, 0, 0 counts as black.
constexpr Rgb Red{255, 0, 0}, Blue{0, 0, 255}, DarkGrey{1, 1, 1};

// Each gives every pixel the same index; with the default palette AllOne is all black, as
// HeightOneUsesBitZero expects.
int AllOne(int, int) { return 1; }
int AllZero(int, int) { return 0; }
// Index 1 on the top row and the left column only.
int TopAndLeft(int x, int y) { return x == 0 || y == 0 ? 1 : 0; }

// The expected stream is the width and the height as 16-bit values, low byte first, then bands of
// eight rows with one byte per column per band, bit i for row i of the band.
struct PackCase {
  const char* name;
  BmpLayout image;
  bool reverse;
  Bytes stream;
};
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class MonoMapTest : public testing::TestWithParam<PackCase> {};

// Both paths must give the same bytes, and the direct call runs with ReverseMode flipped.
TEST_P(MonoMapTest, PacksTheStream) {
  SetDefaultSettings();
  Settings.ReverseMode = GetParam().reverse;
  Settings.BytesPerLine = 64;
  const TBitmap bitmap = LoadedBitmap(GetParam().image);
  EXPECT_EQ(ValuesOf(WrittenText(bitmap)), GetParam().stream);
  // The same bytes without the writer, whatever the settings say.
  Settings.ReverseMode = !GetParam().reverse;
  EXPECT_EQ(MonoMapBytes(bitmap, GetParam().reverse), GetParam().stream);
}

// HeightNineIsTwoBands traced: TopAndLeft blackens column 0 in all nine rows and row 0 in every
// column. Band 0 gives 0xFF for column 0 and 0x01 for columns 1 to 3. Band 1 holds only row 8, so
// 0x01 for column 0 and 0 elsewhere. Reversed, band 0 becomes 0x00, 0xFE, 0xFE, 0xFE, and in band
// 1 only bit 0 flips, so rows past the image stay clear.
INSTANTIATE_TEST_SUITE_P(
    Table, MonoMapTest,
    testing::Values(
        PackCase{"Checkerboard",
                 {.Width = 10, .Height = 9, .Index = CheckerboardBlack},
                 false,
                 Join({{10, 0, 9, 0}, Repeat({0x55, 0xAA}, 5), Repeat({0x01, 0x00}, 5)})},
        PackCase{"CheckerboardReversed",
                 {.Width = 10, .Height = 9, .Index = CheckerboardBlack},
                 true,
                 Join({{10, 0, 9, 0}, Repeat({0xAA, 0x55}, 5), Repeat({0x00, 0x01}, 5)})},
        PackCase{"TopDownRowsGiveTheSameBytes",
                 {.Width = 10, .Height = 9, .Index = CheckerboardBlack, .TopDown = true},
                 false,
                 Join({{10, 0, 9, 0}, Repeat({0x55, 0xAA}, 5), Repeat({0x01, 0x00}, 5)})},
        PackCase{
            "HeightOneUsesBitZero", {.Width = 3, .Height = 1, .Index = AllOne}, false, {3, 0, 1, 0, 0x01, 0x01, 0x01}},
        PackCase{
            "HeightOneReversed", {.Width = 3, .Height = 1, .Index = AllZero}, true, {3, 0, 1, 0, 0x01, 0x01, 0x01}},
        PackCase{"HeightEightIsOneBand",
                 {.Width = 4, .Height = 8, .Index = TopAndLeft},
                 false,
                 {4, 0, 8, 0, 0xFF, 0x01, 0x01, 0x01}},
        PackCase{"HeightNineIsTwoBands",
                 {.Width = 4, .Height = 9, .Index = TopAndLeft},
                 false,
                 {4, 0, 9, 0, 0xFF, 0x01, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00}},
        PackCase{"HeightNineReversedLeavesRowsPastTheImageClear",
                 {.Width = 4, .Height = 9, .Index = TopAndLeft},
                 true,
                 {4, 0, 9, 0, 0x00, 0xFE, 0xFE, 0xFE, 0x00, 0x01, 0x01, 0x01}},
        PackCase{"BlackAtIndexZero",
                 {.Width = 4, .Height = 8, .Palette = {Black, White}, .Index = TopAndLeft},
                 false,
                 {4, 0, 8, 0, 0x00, 0xFE, 0xFE, 0xFE}},
        PackCase{"NoBlackInRedAndBlue",
                 {.Width = 3, .Height = 9, .Palette = {Red, Blue}, .Index = CheckerboardBlack},
                 false,
                 {3, 0, 9, 0, 0, 0, 0, 0, 0, 0}},
        PackCase{"RedAndBlueReversedAreAllSet",
                 {.Width = 3, .Height = 9, .Palette = {Red, Blue}, .Index = CheckerboardBlack},
                 true,
                 {3, 0, 9, 0, 0xFF, 0xFF, 0xFF, 0x01, 0x01, 0x01}},
        PackCase{"DarkGreyIsNotBlack",
                 {.Width = 4, .Height = 8, .Palette = {White, DarkGrey}, .Index = TopAndLeft},
                 false,
                 {4, 0, 8, 0, 0, 0, 0, 0}},
        // With one colour entry, index 1 has no colour: not black.
        PackCase{"MissingColourEntryIsNotBlack",
                 {.Width = 4, .Height = 8, .Palette = {Black}, .Index = TopAndLeft},
                 false,
                 {4, 0, 8, 0, 0x00, 0xFE, 0xFE, 0xFE}},
        PackCase{"CoreHeader",
                 {.Width = 10, .Height = 9, .Index = CheckerboardBlack, .Header = BmpHeader::Core},
                 false,
                 Join({{10, 0, 9, 0}, Repeat({0x55, 0xAA}, 5), Repeat({0x01, 0x00}, 5)})},
        PackCase{"V5Header",
                 {.Width = 10, .Height = 9, .Index = CheckerboardBlack, .Header = BmpHeader::V5},
                 false,
                 Join({{10, 0, 9, 0}, Repeat({0x55, 0xAA}, 5), Repeat({0x01, 0x00}, 5)})}),
    [](const auto& info) { return std::string(info.param.name); });

// 240 rows make 30 bands of 300 column bytes, 9000 in all, plus the 4-byte header: 9004. 300 is
// 0x012C and 240 is 0xF0, each stored low byte first, and TotalByteCount must count the same 9004
// bytes.
TEST(MonoMapSizeTest, WideImageHeaderAndLength) {
  SetDefaultSettings();
  Settings.BytesPerLine = 64;
  const Bytes stream = ValuesOf(WrittenText(LoadedBitmap({.Width = 300, .Height = 240})));
  ASSERT_EQ(stream.size(), 9004u);
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 4), (Bytes{0x2C, 0x01, 0xF0, 0x00}));
  EXPECT_EQ(TotalByteCount, 9004);
}

TEST(MonoMapSizeTest, EveryColumnInTheRightPlace) {
  // Only pixel (x, y) = (x, x % 19) is black: band x % 19 / 8, bit x % 19 % 8.
  // Wider than the widest image too, past the first 320 columns.
  for (const int width : {37, 333}) {
    SetDefaultSettings();
    Settings.BytesPerLine = 64;
    const Bytes stream = ValuesOf(WrittenText(
        LoadedBitmap({.Width = width, .Height = 19, .Index = [](int x, int y) { return y == x % 19 ? 1 : 0; }})));
    // 19 rows need three bands of 8, 8 and 3 rows, so the stream is the header plus three bytes
    // per column.
    ASSERT_EQ(stream.size(), 4u + width * 3);
    for (int band = 0; band < 3; ++band) {
      for (int x = 0; x < width; ++x) {
        const int row = x % 19;
        // Column 27 has its black pixel at row 27 % 19 = 8, which is band 1, bit 0, so only its
        // band-1 byte is 0x01.
        const int expected = row / 8 == band ? 1 << (row % 8) : 0;
        EXPECT_EQ(stream[4 + band * width + x], expected) << "width " << width << " band " << band << " column " << x;
      }
    }
  }
}

// The black pixels of each block against the pixels as the builder wrote them.
struct BlockCase {
  const char* name;
  BmpLayout image;
  // How many bytes of pixels the file keeps, rows in their stored order;
  // -1 keeps them all.
  int storedBytes = -1;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

// No two neighbours alike along either axis, and not symmetric.
int Scattered(int x, int y) { return (x * x + 3 * y) % 5 < 2 ? 1 : 0; }

// Each stored row is padded to whole 32-bit words: 13, 16 and 32 pixels each take 4 bytes, and 33
// would take 8.
int RowBytes(const BmpLayout& image) { return (image.Width + 31) / 32 * 4; }

// Nothing outside the image is black, padding bits included, and an index the palette has no entry
// for is not black either. In a bottom-up file, row y is stored at Height - 1 - y, so row 0 of a
// 13 by 11 image starts at byte 40.
bool ExpectedBlack(const BlockCase& c, int x, int y) {
  const BmpLayout& image = c.image;
  if (x >= image.Width || y >= image.Height) return false;
  const int stored = image.TopDown ? y : image.Height - 1 - y;
  const int at = stored * RowBytes(image) + x / 8;
  // ShortFileBottomUp keeps 16 bytes, the four rows stored first, which are image rows 10 to 7.
  // Rows 0 to 6 therefore read as index 0, which is black in that palette.
  const int index = c.storedBytes < 0 || at < c.storedBytes ? image.Index(x, y) : 0;
  if (index >= static_cast<int>(image.Palette.size())) return false;
  const Rgb colour = image.Palette[static_cast<std::size_t>(index)];
  return colour.Red == 0 && colour.Green == 0 && colour.Blue == 0;
}

class BlackBlockTest : public testing::TestWithParam<BlockCase> {};

TEST_P(BlackBlockTest, AnswersEveryBlockOfTheImage) {
  const BlockCase& c = GetParam();
  std::string bytes = MakeBmp(c.image);
  if (c.storedBytes >= 0) {
    // Drops Height * RowBytes - storedBytes bytes from the end of the file, 11 * 4 - 16 = 28 for
    // ShortFileBottomUp.
    bytes.resize(bytes.size() - static_cast<std::size_t>(c.image.Height * RowBytes(c.image) - c.storedBytes));
  }
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, bytes);
  for (int top = 0; top < c.image.Height; top += 8) {
    for (int left = 0; left < c.image.Width; left += 8) {
      // The answer holds one byte per column j of the block, with bit i for row top + i. For the
      // block at (8, 8) of a 13 by 11 image, only bits 0 to 2 of bytes 0 to 4 can be set.
      std::array<std::uint8_t, 8> expected{};
      for (int j = 0; j < 8; ++j) {
        for (int i = 0; i < 8; ++i) {
          if (ExpectedBlack(c, left + j, top + i)) expected[static_cast<std::size_t>(j)] |= 1 << i;
        }
      }
      EXPECT_EQ(BlackBlock(bitmap, left, top), expected) << "block at column " << left << ", row " << top;
    }
  }
}

// 13 x 11 pixels: a whole block, then blocks cut on the right, at the bottom
// and both.
INSTANTIATE_TEST_SUITE_P(
    Table, BlackBlockTest,
    testing::Values(
        BlockCase{"BottomUp", {.Width = 13, .Height = 11, .Index = Scattered}},
        BlockCase{"TopDown", {.Width = 13, .Height = 11, .Index = Scattered, .TopDown = true}},
        BlockCase{"WholeBlocksOnly", {.Width = 16, .Height = 16, .Index = Scattered}},
        // With index 0 black, the padding bits past the right edge would read black.
        BlockCase{"BlackAtIndexZero", {.Width = 13, .Height = 11, .Palette = {Black, White}, .Index = Scattered}},
        BlockCase{
            "ShortFileBottomUp", {.Width = 13, .Height = 11, .Palette = {Black, White}, .Index = Scattered}, 4 * 4},
        BlockCase{"ShortFileTopDown",
                  {.Width = 13, .Height = 11, .Palette = {White, Black}, .Index = Scattered, .TopDown = true},
                  9 * 4},
        // The file ends after the first byte of the top band's seventh row.
        BlockCase{"ShortFileEndsInsideARow",
                  {.Width = 16, .Height = 16, .Palette = {Black, White}, .Index = Scattered},
                  9 * 4 + 1},
        BlockCase{"NoRowsStored", {.Width = 13, .Height = 11, .Palette = {Black, White}, .Index = Scattered}, 0},
        BlockCase{"OneColourEntry", {.Width = 13, .Height = 11, .Palette = {Black}, .Index = Scattered}},
        BlockCase{"BothEntriesBlack", {.Width = 13, .Height = 11, .Palette = {Black, Black}, .Index = Scattered}},
        BlockCase{"NeitherEntryBlack", {.Width = 13, .Height = 11, .Palette = {White, DarkGrey}, .Index = Scattered}},
        BlockCase{"OnePixel", {.Width = 1, .Height = 1, .Index = [](int, int) { return 1; }}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
