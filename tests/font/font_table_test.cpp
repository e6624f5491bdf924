// Glyph sets written as font tables, taken by the drawing code's check and
// read back by the tests' own reader.
#include "font/font_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include "table_reader.h"
#include "talvorin_draw.h"

namespace {

// A glyph whose pixels follow a pattern seeded by its code point, so that
// different glyphs differ.
FontGlyph Patterned(char32_t code, int width, int height, int left = 0, int top = 0, int advance = 8) {
  // Pixel i is on when (7i + code) % 3 is 0. For code 0x41 = 65, pixel 0 gives 65 % 3 = 2, off;
  // pixel 1 gives 72 % 3 = 0, on.
  FontGlyph glyph{code, width, height, left, top, advance, {}};
  for (int i = 0; i < width * height; ++i) glyph.Pixels.push_back(((i * 7 + code) % 3) == 0);
  return glyph;
}

// The table must pass the drawing code's check, then read back with the same line metrics and the
// code points in the set's order. Each glyph's box, offsets, advance and pixels must match. Unheld
// neighbours must not be found. At code 0, the CodePoint - 1 wraps past 0x10FFFF and is skipped.
void ExpectReadBack(const GlyphSet& set) {
  const std::vector<std::uint8_t> table = FontTable(set);
  EXPECT_EQ(talvorin_font_check(table.data(), table.size()), TALVORIN_FONT_SOUND);
  const TableReader reader(table);
  EXPECT_EQ(reader.LineHeight(), set.LineHeight);
  EXPECT_EQ(reader.Ascent(), set.Ascent);
  std::vector<char32_t> codes;
  std::set<char32_t> held;
  for (const FontGlyph& glyph : set.Glyphs) {
    codes.push_back(glyph.CodePoint);
    held.insert(glyph.CodePoint);
  }
  EXPECT_EQ(reader.CodePoints(), codes);
  for (const FontGlyph& glyph : set.Glyphs) {
    SCOPED_TRACE(static_cast<unsigned>(glyph.CodePoint));
    const auto found = reader.Find(glyph.CodePoint);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Width, glyph.Width);
    EXPECT_EQ(found->Height, glyph.Height);
    EXPECT_EQ(found->Left, glyph.Left);
    EXPECT_EQ(found->Top, glyph.Top);
    EXPECT_EQ(found->Advance, glyph.Advance);
    EXPECT_EQ(found->Pixels, glyph.Pixels);
    for (char32_t near : {glyph.CodePoint - 1, glyph.CodePoint + 1}) {
      if (!held.contains(near) && near <= 0x10FFFF) {
        EXPECT_FALSE(reader.Find(near)) << static_cast<unsigned>(near);
      }
    }
  }
}

TEST(FontTableTest, GlyphsReadBackAcrossBlocksGapsAndPlanes) {
  GlyphSet set{24, 18, {}};
  // A run longer than a block, an empty glyph, negative offsets, three bands.
  set.Glyphs.push_back({0x20, 0, 0, 0, 0, 4, {}});
  for (char32_t code = 0x21; code < 0x21 + 20; ++code) set.Glyphs.push_back(Patterned(code, 5, 7, -1, 3, 6));
  // Gaps of 255 (same block) and 256 (a new block).
  set.Glyphs.push_back(Patterned(0x300, 9, 20, 2, 4, 10));
  set.Glyphs.push_back(Patterned(0x3FF, 9, 20, 2, 4, 10));
  // Left -128 is the lowest offset accepted; the refusal test below rejects -129.
  set.Glyphs.push_back(Patterned(0x4FF, 1, 1, -128, 23, 0));
  set.Glyphs.push_back(Patterned(0xFFFF, 3, 3));
  set.Glyphs.push_back(Patterned(0x1F600, 16, 16, 0, 2, 17));
  // Width 255, left 127 and advance 255 sit at the largest accepted values, at the last code
  // point.
  set.Glyphs.push_back(Patterned(0x10FFFF, 255, 24, 127, 0, 255));
  ExpectReadBack(set);
}

TEST(FontTableTest, ManyBlocksWidenThePageDirectory) {
  GlyphSet set{8, 8, {}};
  // Over 256 blocks in two planes, some pages without a block of their own.
  for (char32_t code = 0x100; code < 0x100 + 6000; code += 3) set.Glyphs.push_back(Patterned(code, 2, 3));
  for (char32_t code = 0x20000; code < 0x20000 + 6000; code += 7) set.Glyphs.push_back(Patterned(code, 3, 2));
  set.Glyphs.push_back(Patterned(0x2FF00, 1, 1));
  ExpectReadBack(set);
}

// 20 widths times 15 heights give 300 distinct sizes, and table[3], the entry size, must grow to 3
// bytes.
TEST(FontTableTest, ManyClassesWidenTheGlyphEntries) {
  GlyphSet set{16, 12, {}};
  char32_t code = 0x4E00;
  for (int width = 1; width <= 20; ++width) {
    for (int height = 1; height <= 15; ++height) set.Glyphs.push_back(Patterned(code++ * 3, width, height));
  }
  const std::vector<std::uint8_t> table = FontTable(set);
  EXPECT_EQ(table[3], 3);
  ExpectReadBack(set);
}

// The 90-pixel wave is shared by U+301C and U+FF5E. The 1-pixel dots stay duplicated, so exactly
// one alias is written. The two inserts keep the order ascending: 2E, 301C, 4E00, FF0E, FF5E.
TEST(FontTableTest, IdenticalGlyphsShareABitmapWhereThatPays) {
  GlyphSet set{16, 14, {}};
  FontGlyph wave = Patterned(0x301C, 15, 6, 0, 5, 16);
  set.Glyphs.push_back(wave);
  set.Glyphs.push_back(Patterned(0x4E00, 15, 2, 0, 7, 16));
  wave.CodePoint = 0xFF5E;
  set.Glyphs.push_back(wave);
  // One pixel is cheaper stored twice than shared.
  FontGlyph dot = Patterned(0x2E, 1, 1, 0, 13, 4);
  dot.Pixels = {1};
  set.Glyphs.insert(set.Glyphs.begin(), dot);
  dot.CodePoint = 0xFF0E;
  set.Glyphs.insert(set.Glyphs.end() - 1, dot);
  const std::vector<std::uint8_t> table = FontTable(set);
  EXPECT_EQ(table[6] | table[7] << 8, 1) << "aliases";
  ExpectReadBack(set);
}

// The example of docs/font-format.md, byte for byte.
TEST(FontTableTest, WritesTheDocumentedExample) {
  // Each byte is one column with bit r for row r. Pixels are pushed row by row, so row r takes bit
  // r of all five columns.
  const std::uint8_t columns[] = {0x7E, 0x09, 0x09, 0x09, 0x7E};
  FontGlyph a{U'A', 5, 7, 1, 0, 6, {}};
  for (int row = 0; row < 7; ++row) {
    for (std::uint8_t column : columns) a.Pixels.push_back(column >> row & 1);
  }
  EXPECT_EQ(FontTable(GlyphSet{8, 7, {a}}),
            (std::vector<std::uint8_t>{0x01, 0x08, 0x07, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                                       0x00, 0x00, 0x00, 0x00, 0x05, 0x07, 0x01, 0x00, 0x06, 0x41, 0x00,
                                       0x19, 0x00, 0x00, 0x01, 0x00, 0x00, 0x7E, 0x09, 0x09, 0x09, 0x7E}));
}

TEST(FontTableTest, AnEmptySetIsAHeaderOnly) {
  const GlyphSet set{8, 6, {}};
  const std::vector<std::uint8_t> table = FontTable(set);
  // With no glyphs, only the 12-byte header is written, every count zero.
  EXPECT_EQ(table, (std::vector<std::uint8_t>{1, 8, 6, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(TableReader(table).Find(0x41));
}

// Each case breaks one limit: width 256, height past the line, left outside -128 to 127, a glyph
// below the line, a code point past U+10FFFF, advance 256, a pixel too few, or a line of 256.
// Repeated code points are refused too.
TEST(FontTableTest, RefusesWhatTheLayoutCannotHold) {
  const FontGlyph good = Patterned(0x41, 4, 4, 0, 0, 5);
  struct Case {
    const char* What;
    FontGlyph Glyph;
    int LineHeight = 8;
  };
  FontGlyph wide = Patterned(0x41, 256, 1), tall = Patterned(0x41, 1, 9), far = good, back = good, below = good,
            beyond = good, advance = good, pixels = good;
  far.Left = 128;
  back.Left = -129;
  below.Top = 5;
  beyond.CodePoint = 0x110000;
  advance.Advance = 256;
  pixels.Pixels.pop_back();
  const Case cases[] = {{"ink box over 255", wide, 8}, {"outside the line", tall, 8}, {"left 128", far, 8},
                        {"left -129", back, 8},        {"below the line", below, 8},  {"beyond U+10FFFF", beyond, 8},
                        {"advance 256", advance, 8},   {"pixels short", pixels, 8},   {"line 256", good, 256}};
  for (const Case& c : cases) {
    EXPECT_THROW(FontTable(GlyphSet{c.LineHeight, 6, {c.Glyph}}), std::invalid_argument) << c.What;
  }
  EXPECT_THROW(FontTable(GlyphSet{8, 6, {good, good}}), std::invalid_argument) << "code points repeated";
}

// Counts and offsets at the largest that the table's fields hold are taken,
// one more is refused, rather than written wrapped round.
TEST(FontTableTest, RefusesATableItsFieldsCannotAddress) {
  struct Case {
    const char* What;
    TableExtent Extent;
    bool Taken;
  };
  // Class numbers count classes plus aliases. 200 + 56 = 256 fits 2-byte entries while 200 + 57 =
  // 257 does not. Likewise 0xFFFF + 1 = 65536 fits 3-byte entries while 0xFFFF + 2 does not.
  const Case cases[] = {
      {"the largest of each", {0xFFFF, 1, 0xFFFF, 3, 0xFFFFFF}, true},
      {"65536 classes", {0x10000, 0, 1, 3, 100}, false},
      {"65536 aliases", {1, 0x10000, 1, 3, 100}, false},
      {"65536 blocks", {1, 0, 0x10000, 2, 100}, false},
      {"an offset of 16 MiB", {1, 0, 1, 2, 0x1000000}, false},
      {"class numbers past 2-byte entries", {200, 57, 1, 2, 100}, false},
      {"class numbers past 3-byte entries", {0xFFFF, 2, 1, 3, 100}, false},
      {"256 class numbers in 2-byte entries", {200, 56, 1, 2, 100}, true},
  };
  for (const Case& c : cases) {
    if (c.Taken) {
      EXPECT_NO_THROW(CheckTableExtent(c.Extent)) << c.What;
    } else {
      EXPECT_THROW(CheckTableExtent(c.Extent), TableTooLarge) << c.What;
    }
  }
}

}  // namespace
