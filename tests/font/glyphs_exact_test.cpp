// Debian's Japanese fonts made into tables for the japanese1 characters:
// every glyph read back from the table is FreeType's own rendering, pixel
// for pixel, on one baseline, with the same advance.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "font/font_table.h"
#include "font/render.h"
#include "table_reader.h"
#include "talvorin_draw.h"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text converted by iconv, or "" where it cannot be.
std::string Iconv(const char* to, const char* from, std::string text) {
  iconv_t descriptor = iconv_open(to, from);
  std::string out(16 * text.size() + 16, '\0');
  char* in = text.data();
  char* at = out.data();
  std::size_t inLeft = text.size(), outLeft = out.size();
  const bool done = iconv(descriptor, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(descriptor);
  out.resize(out.size() - outLeft);
  return done ? out : "";
}

std::vector<char32_t> Japanese1() {
  const std::string utf32 = Iconv("UTF-32LE", "UTF-8", Bytes(TALVORIN_JAPANESE1));
  std::vector<char32_t> characters;
  for (std::size_t i = 0; i + 4 <= utf32.size(); i += 4) {
    const auto byte = [&](std::size_t at) { return static_cast<char32_t>(static_cast<unsigned char>(utf32[i + at])); };
    const char32_t character = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    if (character >= 0x20 && character != 0x7F) characters.push_back(character);
  }
  return characters;
}

// Ink pixels as (column from the pen, row from the top of the line box).
using Ink = std::set<std::pair<int, int>>;

struct FontCase {
  const char* Path;
  int Size;
  bool Jis;        // the font's codes are JIS X 0208 rows and cells
  size_t AtLeast;  // japanese1 characters the font is known to have
};

void PrintTo(const FontCase& font, std::ostream* out) { *out << font.Path << " at " << font.Size << " px"; }

class GlyphsExactTest : public testing::TestWithParam<FontCase> {};

TEST_P(GlyphsExactTest, EveryGlyphIsFreeTypesRendering) {
  const FontCase& font = GetParam();
  const std::string bytes = Bytes(font.Path);
  ASSERT_FALSE(bytes.empty()) << font.Path << " is missing";
  const std::vector<char32_t> characters = Japanese1();
  ASSERT_GT(characters.size(), 1200u);
  const FontFile file{font.Path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  const std::vector<std::uint8_t> table = FontTable(RenderCharacters({&file, 1}, font.Size, characters).Set);
  EXPECT_EQ(talvorin_font_check(table.data(), table.size()), TALVORIN_FONT_SOUND);
  const TableReader reader(table);

  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, font.Path, 0, &face), 0);
  if (FT_IS_SCALABLE(face)) {
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font.Size)), 0);
  } else {
    ASSERT_EQ(FT_Select_Size(face, 0), 0);
    ASSERT_EQ(face->size->metrics.y_ppem, font.Size);
  }
  if (font.Jis) {
    ASSERT_EQ(FT_Set_Charmap(face, face->charmaps[0]), 0);
  } else {
    ASSERT_EQ(FT_Select_Charmap(face, FT_ENCODING_UNICODE), 0);
  }

  std::size_t had = 0;
  for (char32_t character : characters) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(character));
    FT_ULong code = character;
    if (font.Jis) {
      const std::string utf32{static_cast<char>(character), static_cast<char>(character >> 8),
                              static_cast<char>(character >> 16), 0};
      const std::string euc = Iconv("EUC-JP", "UTF-32LE", utf32);
      const bool twoBytes = euc.size() == 2 && static_cast<unsigned char>(euc[0]) >= 0xA1;
      code =
          twoBytes ? (static_cast<unsigned char>(euc[0]) & 0x7F) << 8 | (static_cast<unsigned char>(euc[1]) & 0x7F) : 0;
    }
    const FT_UInt index = code == 0 ? 0 : FT_Get_Char_Index(face, code);
    const auto glyph = reader.Find(character);
    if (index == 0) {
      EXPECT_FALSE(glyph) << "a glyph the font lacks";
      continue;
    }
    ++had;
    ASSERT_TRUE(glyph) << "a glyph the font has is missing";
    ASSERT_EQ(FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
    const FT_GlyphSlot slot = face->glyph;
    Ink expected, actual;
    for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
      for (unsigned column = 0; column < slot->bitmap.width; ++column) {
        const unsigned char* line = slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch;
        const bool ink = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (line[column / 8] >> (7 - column % 8) & 1) != 0
                                                                       : line[column] >= 128;
        if (ink) {
          expected.emplace(slot->bitmap_left + static_cast<int>(column),
                           reader.Ascent() - slot->bitmap_top + static_cast<int>(row));
        }
      }
    }
    for (int row = 0; row < glyph->Height; ++row) {
      for (int column = 0; column < glyph->Width; ++column) {
        if (glyph->Pixels[static_cast<std::size_t>(row * glyph->Width + column)] != 0) {
          actual.emplace(glyph->Left + column, glyph->Top + row);
          EXPECT_LT(glyph->Top + row, reader.LineHeight());
        }
      }
    }
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(glyph->Advance, (slot->advance.x + 32) >> 6);
  }
  EXPECT_GE(had, font.AtLeast);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

INSTANTIATE_TEST_SUITE_P(DebianFonts, GlyphsExactTest,
                         testing::Values(FontCase{"/usr/share/fonts/truetype/misaki/misaki_gothic.ttf", 8, false, 1278},
                                         FontCase{"/usr/share/fonts/X11/misc/b16.pcf.gz", 16, false, 1285},
                                         FontCase{"/usr/share/fonts/X11/misc/shnmk16.pcf.gz", 16, true, 1170}),
                         [](const testing::TestParamInfo<FontCase>& info) {
                           return std::string(info.index == 0   ? "Misaki8"
                                              : info.index == 1 ? "Efont16"
                                                                : "Shinonome16");
                         });

}  // namespace
