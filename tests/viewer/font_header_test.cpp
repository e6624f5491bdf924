// Font headers in the viewer: the table read from the header's values and
// checked before the drawing code sees it, the text and the grid drawn.
#include "viewer/font_header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "viewer/view_error.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// "A" (U+0041): 5 x 7 pixels of ink one column right of the pen, advance 6,
// on a line 8 rows tall.
const Bytes OneGlyph = {0x01, 0x08, 0x07, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                        0x00, 0x00, 0x00, 0x00, 0x05, 0x07, 0x01, 0x00, 0x06, 0x41, 0x00,
                        0x19, 0x00, 0x00, 0x01, 0x00, 0x00, 0x7E, 0x09, 0x09, 0x09, 0x7E};

std::string Header(const Bytes& table) {
  std::string text =
      "/* probe: test.ttf at 8 px, 1 characters, made by talvorin-font. */\n"
      "#if defined(__AVR__)\nstatic const unsigned char probe[33] PROGMEM = {\n#else\n"
      "static const unsigned char probe[33] = {\n#endif\n";
  for (std::size_t i = 0; i < table.size(); ++i) {
    char value[8];
    std::snprintf(value, sizeof value, "0x%02X,", table[i]);
    text += (i % 8 == 0 ? "  " : " ") + std::string(value) + (i % 8 == 7 ? "\n" : "");
  }
  return text + "\n};\n";
}

bool Lit(const MonoImage& image, std::size_t x, std::size_t y) {
  return image.Bands[y / 8 * image.Width + x] >> (y % 8) & 1;
}

TEST(FontHeader, IsKnownByItsFirstLine) {
  EXPECT_TRUE(IsFontHeader(Header(OneGlyph)));
  EXPECT_FALSE(IsFontHeader("static const unsigned char logo[] = {\n0x01, 0x08,\n};\n"));
  EXPECT_FALSE(IsFontHeader("0x01, 0x02,\n/* made by talvorin-font */\n"));
}

TEST(FontHeader, DrawsTheTextAsTheFirmwareDoes) {
  const FontTable font = ReadFontTable(Header(OneGlyph));
  EXPECT_EQ(font.Characters, std::vector<char32_t>{U'A'});
  const MonoImage text = FontTextImage(font, "AA\nA");
  ASSERT_EQ(text.Width, 12u);
  ASSERT_EQ(text.Height, 16u);
  const char* const glyph[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
  for (std::size_t y = 0; y < 16; ++y) {
    for (std::size_t x = 0; x < 12; ++x) {
      const std::size_t column = x % 6, row = y % 8;
      const bool ink = (y < 8 || x < 6) && column >= 1 && row < 7 && glyph[row][column - 1] == '#';
      EXPECT_EQ(Lit(text, x, y), ink) << x << ", " << y;
    }
  }
}

TEST(FontHeader, TheGridShowsEachGlyphOverItsCodePoint) {
  const MonoImage grid = FontGridImage(ReadFontTable(Header(OneGlyph)), 80);
  EXPECT_EQ(grid.Width, 26u);    // a cell as wide as six digits, and a gap
  EXPECT_EQ(grid.Height, 16u);   // the line, a row apart, the digits, a gap
  EXPECT_TRUE(Lit(grid, 2, 0));  // the top of the A
  // "0041": the 0 from column 0, the 4 from column 8, in rows 9 to 13.
  EXPECT_TRUE(Lit(grid, 0, 9) && Lit(grid, 0, 13) && !Lit(grid, 1, 11));
  EXPECT_TRUE(Lit(grid, 8, 9) && Lit(grid, 10, 13) && !Lit(grid, 9, 9));
}

// Tables that would send the drawing code outside them, or draw outside a
// glyph's box, are refused, each with what is wrong.
TEST(FontHeader, RefusesTablesTheDrawingCodeCannotDrawSafely) {
  struct Case {
    const char* name;
    std::size_t at;  // the byte changed, or past the end: the table cut there
    std::uint8_t value;
    std::string message;
  };
  const Case cases[] = {
      {"another version", 0, 2, "a font table of version 2, not 1"},
      {"cut in the header", 11, 0, "the font table is cut short"},
      {"cut in the bitmap", 32, 0, "the font table points outside itself"},
      {"more blocks than the index holds", 10, 9, "the font table points outside itself"},
      {"a block beyond the end", 22, 0xF0, "the font table points outside itself"},
      {"a class the table lacks", 27, 1, "a glyph names a class the table lacks"},
      {"a wider class", 15, 9, "the font table points outside itself"},
      {"entries of four bytes", 3, 4, "glyph entries of 4 bytes"},
      {"a plane past the blocks", 13, 5, "a plane's blocks lie outside the table, or the planes are out of order"},
      {"ink below the glyph's height", 28, 0xFE, "a glyph's bitmap has ink below the glyph's height"},
      {"a glyph below the line", 18, 2, "the baseline or a glyph's ink lies outside the line box"},
      {"a first glyph apart from its key", 26, 1, "the font table's code points are out of order or leave their plane"},
  };
  for (const Case& test : cases) {
    Bytes table = OneGlyph;
    if (test.at == 11 || test.at == 32) {
      table.resize(test.at);
    } else {
      table[test.at] = test.value;
    }
    try {
      ReadFontTable(Header(table));
      ADD_FAILURE() << test.name << ": taken";
    } catch (const ViewError& error) {
      EXPECT_EQ(std::string(error.what()), test.message) << test.name;
    }
  }
}

}  // namespace
