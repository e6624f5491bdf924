#include <gtest/gtest.h>

#include "tests/support/bmp_builder.h"
#include "viewer/bmp_image.h"
#include "viewer/file_kind.h"
#include "viewer/view_error.h"

namespace {

struct KindCase {
  const char* name;
  std::string bytes;
  FileKind kind;
  std::string found;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class FileKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(FileKindTest, SaysWhatTheFileHolds) {
  const FileContent content = ContentOf(GetParam().bytes);
  EXPECT_EQ(content.Kind, GetParam().kind);
  EXPECT_EQ(content.Found ? ViewMessage({}, *content.Found) : "", GetParam().found);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Table, FileKindTest,
    testing::Values(
        // talvorin-prepare is named for the formats it reads only.
        KindCase{"Png", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, FileKind::Other,
                 "a PNG picture: make a one-bit BMP of it with talvorin-prepare first"},
        KindCase{"Jpeg", "\xFF\xD8\xFF\xE0\0\x10JFIF\0"s, FileKind::Other,
                 "a JPEG picture: make a one-bit BMP of it with talvorin-prepare first"},
        KindCase{"Gif", "GIF89a\x01\0\x01\0"s, FileKind::Other,
                 "a GIF picture: make a one-bit BMP of it with talvorin-prepare first"},
        KindCase{"WebP", "RIFF\x24\0\0\0WEBPVP8 "s, FileKind::Other,
                 "a WebP picture: make a one-bit BMP of it with talvorin-prepare first"},
        KindCase{"Tiff", "MM\0*\0\0\0\x08"s, FileKind::Other, "a TIFF picture: save it as PNG or BMP first"},
        KindCase{"TiffIntel", "II*\0\x08\0\0\0"s, FileKind::Other, "a TIFF picture: save it as PNG or BMP first"},
        KindCase{"Pbm", "P4\n8 1\n\xFF", FileKind::Other, "a Netpbm picture: save it as PNG or BMP first"},
        KindCase{"Utf16",
                 "\xFF\xFE"
                 "1\0,\0"s,
                 FileKind::Other, "text in UTF-16: save it as UTF-8 or ASCII"},
        KindCase{"Junk",
                 "\x7F"
                 "ELF\x02\x01\x01\0"s,
                 FileKind::Other, "binary data, neither C source nor a BMP"},
        KindCase{"Bmp", BlackWhiteBmp(8, 8, [](int, int) { return false; }), FileKind::Bmp, ""},
        KindCase{"Values", "0x01,0x00,\r\n0x01,0x00,\r\n0x01\r\n", FileKind::Text, ""},
        // Comments in Japanese, UTF-8 or Shift_JIS, are still text.
        KindCase{"SourceWithJapanese", "/* ロゴ */ 1,0,1,0,1 /* \x83\x8D\x83\x53 */\f\v\t", FileKind::Text, ""},
        KindCase{"TextStartingWithBM", "BMAP const unsigned char x[] = {1};", FileKind::Text, ""},
        KindCase{"Empty", "", FileKind::Text, ""}),
    [](const auto& info) { return std::string(info.param.name); });

bool Diagonal(int x, int y) { return x == y || x + 1 == y; }

TEST(BmpImageTest, HoldsThePixelsTalvorinSets) {
  for (const bool reverse : {false, true}) {
    const MonoImage image = ImageFromBmp(BlackWhiteBmp(11, 9, Diagonal), reverse);
    ASSERT_EQ(image.Width, 11u);
    ASSERT_EQ(image.Height, 9u);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 11; ++x) EXPECT_EQ(PixelIsSet(image, x, y), Diagonal(x, y) != reverse) << x << ", " << y;
    }
  }
}

std::string ErrorOfBmp(const std::string& bytes) {
  try {
    ImageFromBmp(bytes, false);
  } catch (const ViewError& error) {
    return error.what();
  }
  return "<none>";
}

TEST(BmpImageTest, SaysWhyTalvorinWouldNotConvertIt) {
  const std::string oneBit = MakeBmp({.Width = 4, .Height = 3});
  const std::pair<std::string, std::string> cases[] = {
      {MakeBmp({.Width = 4, .Height = 3, .BitCount = 24, .Palette = {}}),
       "a BMP of 4 x 3 pixels, not one bit per pixel: make a one-bit BMP of it with talvorin-prepare first"},
      {MakeBmp({.Width = 321, .Height = 1}), "a BMP of 321 x 1 pixels: talvorin takes at most 320 x 240"},
      {MakeBmp({.Width = 1, .Height = 241}), "a BMP of 1 x 241 pixels: talvorin takes at most 320 x 240"},
      {oneBit.substr(0, 20), "a BMP that ends inside its headers"},
      {MakeBmp({.Width = 4, .Height = 3, .Planes = 2}), "a BMP whose headers talvorin cannot read"},
  };
  for (const auto& [bytes, message] : cases) EXPECT_EQ(ErrorOfBmp(bytes), message);
  EXPECT_EQ(ErrorOfBmp(MakeBmp({.Width = 320, .Height = 240})), "<none>");
}

}  // namespace
