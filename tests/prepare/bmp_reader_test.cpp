/*
 * Tests ReadBmp, which reads a BMP through MemoryBytes under a pixel limit and hands the result to
 * a PictureRows sink: one Start with the stored size, then Pixels calls that each place RGBA bytes
 * along one row. WholePicture gathers those calls into an RgbaPicture so that whole pictures can
 * be compared. BmpOf builds files from BmpParts exactly as given, so headers can contradict
 * themselves. The table of 2 x 2 cases is decoded whole, cut at every length and reused as a base
 * for refusals, which are checked by a PictureError's message and Kind.
 */
#include "prepare/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "prepare/prepare.h"
#include "tests/support/bmp_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The rows gathered into the whole picture, as stored.
class WholePicture final : public PictureRows {
 public:
  // Sizes the buffer from the stored size alone, at 4 bytes per pixel; the second argument is
  // unused here.
  void Start(PictureSize stored, int) override {
    Picture = {stored.Width, stored.Height, std::vector<std::uint8_t>(stored.Width * stored.Height * 4)};
  }
  // Pixel i of a call goes to column first + i * step of row y; the assertions fail any call that
  // lands outside what Start announced.
  void Pixels(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) override {
    ASSERT_LT(y, Picture.Height);
    for (std::size_t i = 0, x = first; i < rgba.size() / 4; ++i, x += step) {
      ASSERT_LT(x, Picture.Width);
      std::copy_n(rgba.data() + i * 4, 4, Picture.Pixels.data() + (y * Picture.Width + x) * 4);
    }
  }
  RgbaPicture Picture;
};

// Passes the limit straight to ReadBmp, and any PictureError propagates to the caller.
RgbaPicture DecodeBmp(std::span<const std::uint8_t> file, std::size_t maxPixels) {
  WholePicture picture;
  ReadBmp(MemoryBytes(file), maxPixels, picture);
  return std::move(picture.Picture);
}

// Writes the lowest byte first, so Put(out, 2835, 4) gives 0x13, 0x0B, 0, 0.
void Put(Bytes& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The parts of a BMP file, written as given, whether they make sense or not.
struct BmpParts {
  std::uint32_t HeaderSize = 40;  // 12, 40, 56, 108 or 124
  std::int32_t Width = 2;
  std::int32_t Height = 2;  // negative: top-down
  std::uint16_t BitCount = 24;
  std::uint32_t Compression = 0;
  std::vector<std::uint32_t> Masks{};    // after a 40-byte header, else inside the header
  std::vector<std::uint32_t> Palette{};  // 0xRRGGBB
  Bytes Pixels{};                        // as stored, rows padded
  std::int64_t PixelOffset = -1;         // -1: where the pixels start
};

Bytes BmpOf(const BmpParts& parts) {
  // A 12-byte core header has 16-bit sides, no compression or colour count, and three-byte palette
  // entries.
  const bool core = parts.HeaderSize == 12;
  Bytes header;
  Put(header, parts.HeaderSize, 4);
  if (core) {
    Put(header, static_cast<std::uint32_t>(parts.Width), 2);
    Put(header, static_cast<std::uint32_t>(parts.Height), 2);
    Put(header, 1, 2);
    Put(header, parts.BitCount, 2);
  } else {
    Put(header, static_cast<std::uint32_t>(parts.Width), 4);
    Put(header, static_cast<std::uint32_t>(parts.Height), 4);
    Put(header, 1, 2);
    Put(header, parts.BitCount, 2);
    Put(header, parts.Compression, 4);
    // The image size and colour count come from the parts themselves, whatever the header size.
    Put(header, parts.Pixels.size(), 4);
    Put(header, 2835, 4);
    Put(header, 2835, 4);
    Put(header, parts.Palette.size(), 4);
    Put(header, 0, 4);
    // Masks follow the 40 fixed bytes. For a 108 or 124 byte header they fill its mask slots ahead
    // of the zero padding; for a 40-byte header they make the header block longer than its size
    // field says.
    for (const std::uint32_t mask : parts.Masks) Put(header, mask, 4);
    if (header.size() < parts.HeaderSize) header.resize(parts.HeaderSize);
  }
  Bytes palette;
  for (const std::uint32_t colour : parts.Palette) Put(palette, colour, core ? 3 : 4);
  // For the 8-bit cases this is 14 + 40 + 2 * 4 = 62.
  const std::size_t start = 14 + header.size() + palette.size();
  Bytes file{'B', 'M'};
  // The file size field is always the true length of the built file.
  Put(file, start + parts.Pixels.size(), 4);
  Put(file, 0, 4);
  Put(file, parts.PixelOffset < 0 ? start : static_cast<std::uint64_t>(parts.PixelOffset), 4);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), palette.begin(), palette.end());
  file.insert(file.end(), parts.Pixels.begin(), parts.Pixels.end());
  return file;
}

// A pixel limit of 1048576 is far above any case here, so only a file's content can cause a
// refusal.
constexpr std::size_t Plenty = 1 << 20;

// Worked case, 1 bit: the bottom row 0x40 is stored first and reads indices 0 and 1; the top row
// 0x80 reads 1 and 0, so the expected RGBA starts with colour 1, which is 200, 100, 50.
struct DecodeCase {
  const char* Name;
  BmpParts Parts;
  Bytes Expected;  // RGBA, rows from the top
};

// 2 x 2 pictures; stored rows are bottom-up unless the height is negative.
const DecodeCase DecodeCases[] = {
    {"1 bit, its own colours",
     {.BitCount = 1, .Palette = {0x0A141E, 0xC86432}, .Pixels = {0x40, 0, 0, 0, 0x80, 0, 0, 0}},
     {200, 100, 50, 255, 10, 20, 30, 255, 10, 20, 30, 255, 200, 100, 50, 255}},
    {"2 bits",
     {.BitCount = 2, .Palette = {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}, .Pixels = {0xE0, 0, 0, 0, 0x10, 0, 0, 0}},
     {0, 0, 0, 255, 0x55, 0x55, 0x55, 255, 255, 255, 255, 255, 0xAA, 0xAA, 0xAA, 255}},
    {"4 bits, an index beyond the table is black",
     {.BitCount = 4, .Palette = {0x112233, 0x445566, 0x778899}, .Pixels = {0x21, 0, 0, 0, 0x0F, 0, 0, 0}},
     {0x11, 0x22, 0x33, 255, 0, 0, 0, 255, 0x77, 0x88, 0x99, 255, 0x44, 0x55, 0x66, 255}},
    {"8 bits",
     {.BitCount = 8, .Palette = {0x010203, 0x040506}, .Pixels = {1, 0, 0, 0, 0, 1, 0, 0}},
     {1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255, 1, 2, 3, 255}},
    {"16 bits, 5-5-5",
     {.BitCount = 16, .Pixels = {0x1F, 0x00, 0x10, 0x42, 0x00, 0x7C, 0xE0, 0x03}},
     {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 132, 132, 132, 255}},
    {"16 bits, 5-6-5 fields",
     {.BitCount = 16,
      .Compression = 3,
      .Masks = {0xF800, 0x07E0, 0x001F},
      .Pixels = {0xE0, 0x07, 0x20, 0x00, 0x00, 0xF8, 0x1F, 0x00}},
     {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255, 0, 4, 0, 255}},
    {"24 bits",
     {.Pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
     {9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
    {"24 bits, top-down",
     {.Height = -2, .Pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
     {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255, 12, 11, 10, 255}},
    {"32 bits, the fourth byte unused",
     {.BitCount = 32, .Pixels = {1, 2, 3, 0, 4, 5, 6, 9, 7, 8, 9, 0, 10, 11, 12, 0}},
     {9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
    {"32 bits, alpha in a version 5 header",
     {.HeaderSize = 124,
      .BitCount = 32,
      .Compression = 3,
      .Masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
      .Pixels = {1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255, 10, 11, 12, 1}},
     {9, 8, 7, 255, 12, 11, 10, 1, 3, 2, 1, 0, 6, 5, 4, 128}},
    {"32 bits, alpha fields after the header, red and blue swapped",
     {.BitCount = 32,
      .Compression = 6,
      .Masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
      .Pixels = {1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30, 10, 11, 12, 40}},
     {7, 8, 9, 30, 10, 11, 12, 40, 1, 2, 3, 10, 4, 5, 6, 20}},
    {"32 bits, an alpha mask left all zero means opaque",
     {.HeaderSize = 108,
      .BitCount = 32,
      .Compression = 3,
      .Masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
      .Pixels = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0}},
     {9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
    {"core header, 24 bits",
     {.HeaderSize = 12, .Pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
     {9, 8, 7, 255, 12, 11, 10, 255, 3, 2, 1, 255, 6, 5, 4, 255}},
    {"core header, 8 bits with three-byte colours",
     {.HeaderSize = 12, .BitCount = 8, .Palette = {0x010203, 0x040506}, .Pixels = {1, 0, 0, 0, 0, 1, 0, 0}},
     {1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255, 1, 2, 3, 255}},
    {"RLE8: a run, an end of line, a literal run and the end",
     {.Width = 3,
      .BitCount = 8,
      .Compression = 1,
      .Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
      .Pixels = {3, 1, 0, 0, 0, 3, 2, 3, 0, 0, 0, 1}},
     {0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}},
    {"RLE4: alternating nibbles, a skip leaves transparent pixels",
     {.Width = 3,
      .BitCount = 4,
      .Compression = 2,
      .Palette = {0x000000, 0xFF0000, 0x00FF00},
      .Pixels = {3, 0x12, 0, 0, 0, 2, 1, 0, 2, 0x22, 0, 1}},
     {0, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255}},
};

// Every case is two rows high; the width is checked against the header because the RLE cases are 3
// wide.
TEST(DecodeBmpTest, DecodesEachDepth) {
  for (const DecodeCase& c : DecodeCases) {
    const RgbaPicture picture = DecodeBmp(BmpOf(c.Parts), Plenty);
    EXPECT_EQ(picture.Width, static_cast<std::size_t>(c.Parts.Width)) << c.Name;
    EXPECT_EQ(picture.Height, 2u) << c.Name;
    EXPECT_EQ(picture.Pixels, c.Expected) << c.Name;
  }
}

// Every file cut short decodes as the whole one (only the last row's
// padding is missing) or is refused; none reads past its end.
TEST(DecodeBmpTest, RefusesEveryFileCutShort) {
  // Every prefix from length 0 up to one short of the file is tried; a decode that throws anything
  // but PictureError, or returns other pixels, fails the test.
  for (const DecodeCase& c : DecodeCases) {
    const Bytes file = BmpOf(c.Parts);
    const RgbaPicture whole = DecodeBmp(file, Plenty);
    for (std::size_t size = 0; size < file.size(); ++size) {
      const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      try {
        EXPECT_EQ(DecodeBmp(cut, Plenty).Pixels, whole.Pixels) << c.Name << " cut to " << size;
      } catch (const PictureError&) {
      }
    }
  }
}

TEST(DecodeBmpTest, TrustsThePixelOffsetWithinReason) {
  // One byte per pixel with each row padded to 4; the two leading 9s form the gap.
  BmpParts parts{.BitCount = 8, .Palette = {0x010203, 0x040506}, .Pixels = {9, 9, 1, 0, 0, 0, 0, 1, 0, 0}};
  // Past a gap.
  parts.PixelOffset = 14 + 40 + 8 + 2;
  // The offset 64 skips the two 9 bytes that follow the table ending at 62.
  Bytes file = BmpOf(parts);
  const Bytes expected{1, 2, 3, 255, 4, 5, 6, 255, 4, 5, 6, 255, 1, 2, 3, 255};
  // With the gap removed, the same eight bytes remain for the following files, which must decode
  // to the same expected pixels.
  parts.Pixels.erase(parts.Pixels.begin(), parts.Pixels.begin() + 2);
  parts.Pixels.resize(8);
  EXPECT_EQ(DecodeBmp(file, Plenty).Pixels, expected);
  // Zero, or into the colour table: the pixels follow the table.
  for (const std::int64_t offset : {0, 14 + 40 + 2}) {
    // Both 0 and 56, which lies inside the table that ends at 62, fall back to the table's end.
    parts.PixelOffset = offset;
    EXPECT_EQ(DecodeBmp(BmpOf(parts), Plenty).Pixels, expected) << offset;
  }
  // A table shorter than the header says ends where the pixels start.
  parts.PixelOffset = 14 + 40 + 4;
  parts.Palette = {0x010203};
  // The single colour now ends at 58, where the pixels begin.
  file = BmpOf(parts);
  // Byte 46 is the colour count at offset 32 of the 40-byte header. A claim of 200 colours must
  // not read pixel bytes as colours, so index 1 decodes as black.
  file[46] = 200;
  EXPECT_EQ(DecodeBmp(file, Plenty).Pixels, (Bytes{1, 2, 3, 255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 255}));
}

TEST(DecodeBmpTest, ReadsTheProjectsOwnFiles) {
  // Palette colours are honoured, whichever order they come in.
  BmpLayout layout;
  layout.Width = 3;
  layout.Height = 2;
  layout.Palette = {Black, White};
  // Index 0 at (0, 0) makes the top-left pixel black; the expected rows are listed top first.
  layout.Index = [](int x, int y) { return (x + y) % 2; };
  const std::string built = MakeBmp(layout);
  const RgbaPicture picture = DecodeBmp(Bytes(built.begin(), built.end()), Plenty);
  EXPECT_EQ(picture.Pixels, (Bytes{0,   0,   0,   255, 255, 255, 255, 255, 0,   0,   0,   255,  //
                                   255, 255, 255, 255, 0,   0,   0,   255, 255, 255, 255, 255}));

  const OneBitPicture oneBit{5, 3, {1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1}};
  // In a OneBitBmpFile round trip, a black pixel reads back with red 0 and a white one with red
  // 255.
  const RgbaPicture back = DecodeBmp(OneBitBmpFile(oneBit), Plenty);
  ASSERT_EQ(back.Pixels.size(), 15u * 4);
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_EQ(back.Pixels[i * 4], oneBit.Black[i] ? 0 : 255) << i;
  }
}

struct RefusalCase {
  const char* Name;
  Bytes File;
  const char* Reason;
  PictureFailure Kind = PictureFailure::Corrupt;
};

// Takes the parts by value, so each case changes its own copy of a base such as plain.
Bytes Changed(BmpParts parts, void (*change)(BmpParts&)) {
  change(parts);
  return BmpOf(parts);
}

TEST(DecodeBmpTest, RefusesWhatItCannotRead) {
  // Default 24-bit 2 x 2: two rows of 6 bytes, each padded to 8.
  const BmpParts plain{.Pixels = Bytes(16, 0)};
  Bytes huge = BmpOf(plain);
  // Bytes 18 and 22 start the width and height fields. 0xEA60 is 60000, and the two higher bytes
  // of each field stay 0.
  huge[18] = 0x60, huge[19] = 0xEA, huge[22] = 0x60, huge[23] = 0xEA;  // 60000 x 60000, no pixels
  // 0xF0F0 holds two separate runs of set bits.
  Bytes badMask = BmpOf({.BitCount = 16, .Compression = 3, .Masks = {0xF0F0, 0x0F00, 0x000F}, .Pixels = Bytes(8, 0)});
  const RefusalCase cases[] = {
      {"empty", {}, "not a BMP"},
      {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, "not a BMP"},
      {"a header cut short", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0}, "ends inside its header"},
      {"60000 x 60000", huge, "60000 x 60000", PictureFailure::TooLarge},
      {"a 20-byte header", Changed(plain, [](BmpParts& p) { p.HeaderSize = 20; }), "header of 20 bytes",
       PictureFailure::Unsupported},
      {"a negative width", Changed(plain, [](BmpParts& p) { p.Width = -2; }), "negative width"},
      {"64 bits", Changed(plain, [](BmpParts& p) { p.BitCount = 64; }), "64 bits", PictureFailure::Unsupported},
      {"0 bits", Changed(plain, [](BmpParts& p) { p.BitCount = 0; }), "0 bits", PictureFailure::Unsupported},
      {"JPEG inside", Changed(plain, [](BmpParts& p) { p.Compression = 4; }), "JPEG or PNG",
       PictureFailure::Unsupported},
      {"an unknown compression", Changed(plain, [](BmpParts& p) { p.Compression = 9; }), "compression 9",
       PictureFailure::Unsupported},
      {"RLE8 of 24 bits", Changed(plain, [](BmpParts& p) { p.Compression = 1; }), "24 bits",
       PictureFailure::Unsupported},
      {"RLE top-down", Changed(DecodeCases[14].Parts, [](BmpParts& p) { p.Height = -2; }), "top-down"},
      {"RLE without its end", Changed(DecodeCases[14].Parts, [](BmpParts& p) { p.Pixels.resize(8); }),
       "ends inside its compressed pixels"},
      {"a mask in pieces", badMask, "one run of bits"},
      {"pixels missing", Changed(plain, [](BmpParts& p) { p.Pixels.resize(9); }), "ends inside its pixels"},
      {"colours missing",
       Changed(DecodeCases[3].Parts,
               [](BmpParts& p) {
                 // With no pixel bytes and an offset of 0, the offset falls back to the table's
                 // end, which is also the file's end.
                 p.Pixels.clear();
                 p.PixelOffset = 0;
               }),
       "ends inside its pixels"},
  };
  // Each case must throw a PictureError whose message contains Reason and whose Kind matches,
  // which is Corrupt unless given.
  for (const RefusalCase& c : cases) {
    try {
      DecodeBmp(c.File, Plenty);
      ADD_FAILURE() << c.Name << " was decoded";
    } catch (const PictureError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << c.Name << ": " << error.what();
      EXPECT_EQ(error.Kind, c.Kind) << c.Name;
    }
  }
}

// A side of 0 with the other huge is refused from the header alone, before
// anything is handed over or sized from the other side, whatever the limit.
TEST(DecodeBmpTest, RefusesASideOfNoPixelsAtOnce) {
  // Widths and heights of a billion or more are paired with 0, including a top-down height and a
  // core header.
  const struct {
    const char* Name;
    BmpParts Parts;
  } cases[] = {
      {"1 bit, 2000000000 x 0", {.Width = 2'000'000'000, .Height = 0, .BitCount = 1, .Palette = {0, 0xFFFFFF}}},
      {"24 bits, 1000000000 x 0", {.Width = 1'000'000'000, .Height = 0}},
      {"RLE8, 1000000000 x 0",
       {.Width = 1'000'000'000, .Height = 0, .BitCount = 8, .Compression = 1, .Palette = {0}, .Pixels = {0, 1}}},
      {"RLE4, 0 x 2000000000",
       {.Width = 0, .Height = 2'000'000'000, .BitCount = 4, .Compression = 2, .Palette = {0}, .Pixels = {0, 1}}},
      {"top-down, 0 x -2000000000", {.Width = 0, .Height = -2'000'000'000}},
      {"32 bits, 0 x 2000000000", {.Width = 0, .Height = 2'000'000'000, .BitCount = 32}},
      {"core header, 65535 x 0", {.HeaderSize = 12, .Width = 65535, .Height = 0}},
  };
  // Fails the test if Start is ever called, showing that the refusal comes before any size is
  // handed on.
  class NothingHandedOver final : public PictureRows {
   public:
    void Start(PictureSize, int) override { ADD_FAILURE() << "started"; }
    void Pixels(std::size_t, std::size_t, std::size_t, std::span<const std::uint8_t>) override {}
  };
  for (const auto& c : cases) {
    NothingHandedOver rows;
    try {
      // SIZE_MAX takes the pixel limit out of play, so only the zero side can cause the refusal.
      ReadBmp(MemoryBytes(BmpOf(c.Parts)), SIZE_MAX, rows);
      ADD_FAILURE() << c.Name << " was decoded";
    } catch (const PictureError& error) {
      EXPECT_STREQ(error.what(), "the picture has no pixels") << c.Name;
      EXPECT_EQ(error.Kind, PictureFailure::Corrupt) << c.Name;
    }
  }
}

TEST(DecodeBmpTest, RefusesMorePixelsThanAllowedBeforeDecoding) {
  const Bytes file = BmpOf({.Width = 4, .Height = 3, .Pixels = Bytes(48, 0)});
  // 4 x 3 is 12 pixels, so a limit of 12 passes and a limit of 11 throws.
  EXPECT_EQ(DecodeBmp(file, 12).Width, 4u);
  EXPECT_THROW(DecodeBmp(file, 11), PictureError);
  // Within any limit, a header's claim takes no memory before the file
  // shows that many pixels.
  try {
    // The header claims 3600000000 pixels with only 16 bytes behind them; with no limit, the
    // refusal must come from running out of file.
    DecodeBmp(BmpOf({.Width = 60000, .Height = 60000, .Pixels = Bytes(16, 0)}), SIZE_MAX);
    ADD_FAILURE() << "decoded";
  } catch (const PictureError& error) {
    EXPECT_STREQ(error.what(), "the file ends inside its pixels");
  }
  EXPECT_TRUE(LooksLikeBmp(file));
  EXPECT_FALSE(LooksLikeBmp(Bytes{'B'}));
  EXPECT_FALSE(LooksLikeBmp(Bytes{0x89, 'P'}));
}

}  // namespace
