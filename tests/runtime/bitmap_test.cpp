/*
 * Tests LoadBitmapFromBytes on a checkerboard BMP and on files built by MakeBmp. Inputs are
 * altered by overwriting one 32-bit little-endian header field or by cutting the file short. The
 * table checks which inputs load, which throw EReadError and which throw EInvalidGraphic, along
 * with each failure's exact message. The other tests check the size and pixel format kept, the
 * palette byte order, that missing rows read as index 0, and that sizes claimed in the header do
 * not decide how much is allocated.
 */
#include "runtime/bitmap.h"

#include <gtest/gtest.h>

#include <functional>

#include "failures/failures.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/checkerboard.h"
#include "tests/support/conversion.h"
#include "tests/support/sjis.h"

namespace {

// Writes the low byte first, so 0x00010002 at PlanesAt stores 02 00 01 00: planes becomes 2, and
// the 16-bit field that follows becomes 1. The offset at + 4 must lie within bytes.
void SetU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Offsets in a file with a 40-byte information header.
constexpr std::size_t WidthAt = 18, HeightAt = 22, PlanesAt = 26, CompressionAt = 30, ImageSizeAt = 34, ColoursAt = 46,
                      PaletteAt = 54;

// The result a table row expects from loading.
enum class Outcome { Loads, ReadError, InvalidGraphic };

// bytes is a factory, so each run builds its own fresh copy of the input.
struct LoadCase {
  const char* name;
  std::function<std::string()> bytes;
  Outcome outcome;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTest : public testing::TestWithParam<LoadCase> {};

// Loading fails with that kind of failure and message.
template <typename Failure>
void ExpectFailure(const std::string& bytes, const char* utf8Message) {
  // Each attempt loads into a new bitmap. If nothing is thrown, ADD_FAILURE marks the test. An
  // exception of another type is not caught here and gtest reports it.
  TBitmap bitmap;
  try {
    LoadBitmapFromBytes(bitmap, bytes);
    ADD_FAILURE() << "loaded";
  } catch (const Failure& failure) {
    // The expected text is given in UTF-8 and passed through Sjis before comparing.
    EXPECT_EQ(failure.Message(), Sjis(utf8Message));
  }
}

// For Loads, the only requirement is that nothing is thrown; the contents are not checked.
TEST_P(LoadTest, LoadsOrFails) {
  const std::string bytes = GetParam().bytes();
  switch (GetParam().outcome) {
    case Outcome::Loads: {
      TBitmap bitmap;
      EXPECT_NO_THROW(LoadBitmapFromBytes(bitmap, bytes));
      break;
    }
    case Outcome::ReadError:
      ExpectFailure<EReadError>(bytes, "ｽﾄﾘｰﾑからの読み込みｴﾗｰ");
      break;
    case Outcome::InvalidGraphic:
      ExpectFailure<EInvalidGraphic>(bytes, "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");
      break;
  }
}

// Gives a copy of Checkerboard with one 32-bit field replaced.
std::function<std::string()> Changed(std::size_t at, std::uint32_t value) {
  return [at, value] {
    std::string bytes = Checkerboard;
    SetU32(bytes, at, value);
    return bytes;
  };
}

// substr stops at the end of the string, so Cut(10000) returns the whole of any shorter file.
std::function<std::string()> Cut(std::size_t length) {
  return [length] { return Checkerboard.substr(0, length); };
}

// An empty input loads, but 13 bytes, exactly 14, or 40 fail because the file header or the
// 40-byte info header is incomplete. PaletteAt + 5 ends inside the two 4-byte colour entries,
// while PaletteAt + 8 + 10 ends 10 bytes into the pixels and still loads. An info header size of
// 0xFFFFFFFF runs past the file, whereas a size of 20 is rejected as a format error. 0xFFFFFFF6 is
// a width of -10.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadTest,
    testing::Values(LoadCase{"Whole", Cut(10000), Outcome::Loads}, LoadCase{"Empty", Cut(0), Outcome::Loads},
                    LoadCase{"ShorterThanFileHeader", Cut(13), Outcome::ReadError},
                    LoadCase{"EndsAfterFileHeader", Cut(14), Outcome::ReadError},
                    LoadCase{"EndsInsideInfoHeader", Cut(40), Outcome::ReadError},
                    LoadCase{"EndsInsideColourTable", Cut(PaletteAt + 5), Outcome::ReadError},
                    LoadCase{"EndsInsidePixels", Cut(PaletteAt + 8 + 10), Outcome::Loads},
                    LoadCase{"ZeroWidth", Changed(WidthAt, 0), Outcome::Loads},
                    LoadCase{"NotBM", [] { return std::string(20, 'x'); }, Outcome::InvalidGraphic},
                    LoadCase{"InfoHeaderSize20", Changed(14, 20), Outcome::InvalidGraphic},
                    LoadCase{"InfoHeaderLongerThanFile", Changed(14, 0xFFFFFFFF), Outcome::ReadError},
                    LoadCase{"TwoPlanes", Changed(PlanesAt, 0x00010002), Outcome::InvalidGraphic},
                    LoadCase{"NegativeWidth", Changed(WidthAt, 0xFFFFFFF6), Outcome::InvalidGraphic},
                    LoadCase{"LowestHeight", Changed(HeightAt, 0x80000000), Outcome::InvalidGraphic},
                    LoadCase{"CompressedOneBit", Changed(CompressionAt, 1), Outcome::InvalidGraphic},
                    LoadCase{"HugeColourCount", Changed(ColoursAt, 0xFFFFFFFF), Outcome::ReadError}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty string neither throws nor gives a 1-bit image: the size is 0 x 0 and the format is
// pfOther.
TEST(BitmapTest, EmptyFileIsAnEmptyImageOfAnotherFormat) {
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, "");
  EXPECT_EQ(bitmap.Width, 0);
  EXPECT_EQ(bitmap.Height, 0);
  EXPECT_EQ(bitmap.PixelFormat, TPixelFormat::pfOther);
}

// A 24-bit file keeps its stated 640 x 480, but no canvas rows are filled.
TEST(BitmapTest, OtherBitCountsKeepTheirSizeButNoPixels) {
  BmpLayout layout{.Width = 640, .Height = 480, .BitCount = 24, .Palette = {}};
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, MakeBmp(layout));
  EXPECT_EQ(bitmap.Width, 640);
  EXPECT_EQ(bitmap.Height, 480);
  EXPECT_EQ(bitmap.PixelFormat, TPixelFormat::pfOther);
  EXPECT_TRUE(bitmap.Canvas.Rows.empty());
}

TEST(BitmapTest, MissingRowsReadAsIndexZero) {
  // Bottom-up: a file cut after its first stored row keeps only the bottom row.
  std::string bytes =
      MakeBmp({.Width = 8, .Height = 3, .Palette = {Black, White}, .Index = [](int, int) { return 1; }});
  // Keeps the headers, the two 4-byte palette entries and one 4-byte stored row, since 8 one-bit
  // pixels take one byte padded to four. The missing rows y = 0 and 1 read as index 0, which is
  // Black.
  bytes.resize(PaletteAt + 8 + 4);
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, bytes);
  EXPECT_FALSE(IsBlackPixel(bitmap, 0, 2));
  EXPECT_TRUE(IsBlackPixel(bitmap, 0, 1));
  EXPECT_TRUE(IsBlackPixel(bitmap, 7, 0));
}

TEST(BitmapTest, SmallImageSizeFieldLimitsTheRowsRead) {
  std::string bytes =
      MakeBmp({.Width = 8, .Height = 3, .Palette = {Black, White}, .Index = [](int, int) { return 1; }});
  // An image size of 4 covers one stored row, so the result is the same as cutting the file after
  // that row.
  SetU32(bytes, ImageSizeAt, 4);
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, bytes);
  EXPECT_FALSE(IsBlackPixel(bitmap, 3, 2));
  EXPECT_TRUE(IsBlackPixel(bitmap, 3, 1));
}

// The table is read as red, green, blue, and the result is packed with red in the low byte, so
// pink (FF, 80, 40) becomes 0x4080FF. This is checked for Core, Info and V5 headers alike.
TEST(BitmapTest, ColoursAreRedGreenBlueFromTheTable) {
  const Rgb pink{0xFF, 0x80, 0x40}, teal{0x00, 0x80, 0x80};
  for (const BmpHeader header : {BmpHeader::Core, BmpHeader::Info, BmpHeader::V5}) {
    TBitmap bitmap;
    LoadBitmapFromBytes(bitmap, MakeBmp({.Width = 2,
                                         .Height = 1,
                                         .Palette = {pink, teal},
                                         .Index = [](int x, int) { return x; },
                                         .Header = header}));
    EXPECT_EQ(bitmap.PixelFormat, TPixelFormat::pf1bit);
    EXPECT_EQ(bitmap.Canvas.Palette[0], 0x4080FFu);
    EXPECT_EQ(bitmap.Canvas.Palette[1], 0x808000u);
  }
}

TEST(BitmapTest, PixelsStartAfterAColourTableOfAnyStatedLength) {
  // Three entries stated: the rows start after the third.
  BmpLayout layout{
      .Width = 8, .Height = 1, .Palette = {White, Black, Black}, .Index = [](int x, int) { return x == 2 ? 1 : 0; }};
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, MakeBmp(layout));
  // Only x = 2 has index 1, which is Black. If the rows began after two entries, the third entry's
  // four bytes would be read as the row.
  EXPECT_TRUE(IsBlackPixel(bitmap, 2, 0));
  EXPECT_FALSE(IsBlackPixel(bitmap, 3, 0));
}

// A stated header size of 64, with 24 zero bytes inserted after the first 40, moves the palette
// and the pixels along together. The width of 10 and the black-then-white start of the
// checkerboard must still come through.
TEST(BitmapTest, Os2HeaderOf64Bytes) {
  std::string bytes = Checkerboard;
  SetU32(bytes, 14, 64);
  bytes.insert(14 + 40, std::string(24, '\0'));
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, bytes);
  EXPECT_EQ(bitmap.Width, 10);
  EXPECT_TRUE(IsBlackPixel(bitmap, 0, 0));
  EXPECT_FALSE(IsBlackPixel(bitmap, 1, 0));
}

// Claims 100000 x 100000 with an image size of 0. The stated size is kept, but the canvas rows
// must not outnumber the bytes in the file.
TEST(BitmapTest, HeaderClaimsDoNotSizeMemory) {
  std::string bytes = Checkerboard;
  SetU32(bytes, WidthAt, 100000);
  SetU32(bytes, HeightAt, 100000);
  SetU32(bytes, ImageSizeAt, 0);
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, bytes);
  EXPECT_EQ(bitmap.Width, 100000);
  EXPECT_EQ(bitmap.Height, 100000);
  EXPECT_LE(bitmap.Canvas.Rows.size(), bytes.size());
}

}  // namespace
