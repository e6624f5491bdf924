// Fonts through FreeType, on two tiny BDF fonts: a JIS X 0208 one mapped to
// Unicode with its CP932 forms, a Unicode one before it in fallback order,
// one baseline for both.
#include "font/render.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

FontFile Fixture(const std::string& name) {
  std::ifstream in(std::string(TALVORIN_FONT_FIXTURES) + "/" + name, std::ios::binary);
  return {name, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
}

const FontGlyph* Find(const GlyphSet& set, char32_t code) {
  for (const FontGlyph& glyph : set.Glyphs) {
    if (glyph.CodePoint == code) return &glyph;
  }
  return nullptr;
}

TEST(RenderTest, JisCodesMapAsEucJpWithTheCp932FormsBeside) {
  const std::vector<FontFile> fonts{Fixture("jis_tiny.bdf")};
  const std::vector<char32_t> characters{U'A', 0x3042, 0x301C, 0xFF5E, 0x2212, 0xFF0D, 0x2015};
  const RenderedCharacters rendered = RenderCharacters(fonts, 4, characters);
  EXPECT_EQ(rendered.Missing, (std::vector<char32_t>{U'A', 0x2015}));
  EXPECT_EQ(rendered.Set.Ascent, 3);
  EXPECT_EQ(rendered.Set.LineHeight, 4);
  ASSERT_EQ(rendered.Set.Glyphs.size(), 5u);
  const FontGlyph* a = Find(rendered.Set, 0x3042);
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, (FontGlyph{0x3042, 3, 4, 0, 0, 4, {0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1}}));
  for (auto [unicode, windows] : {std::pair<char32_t, char32_t>{0x301C, 0xFF5E}, {0x2212, 0xFF0D}}) {
    FontGlyph same = *Find(rendered.Set, windows);
    same.CodePoint = unicode;
    EXPECT_EQ(same, *Find(rendered.Set, unicode));
  }
  EXPECT_EQ(*Find(rendered.Set, 0x2212), (FontGlyph{0x2212, 4, 1, 0, 1, 4, {1, 1, 1, 1}}));
}

TEST(RenderTest, TheFirstFontThatHasACharacterGivesItOnOneBaseline) {
  const std::vector<FontFile> fonts{Fixture("latin_tiny.bdf"), Fixture("jis_tiny.bdf")};
  const RenderedCharacters rendered = RenderCharacters(fonts, 4, std::vector<char32_t>{U'A', 0x3042, 0x301C});
  EXPECT_TRUE(rendered.Missing.empty());
  // The larger ascent of one and descent of the other.
  EXPECT_EQ(rendered.Set.Ascent, 3);
  EXPECT_EQ(rendered.Set.LineHeight, 5);
  EXPECT_EQ(*Find(rendered.Set, U'A'), (FontGlyph{U'A', 3, 3, 0, 0, 3, {0, 1, 0, 1, 0, 1, 1, 1, 1}}));
  EXPECT_EQ(*Find(rendered.Set, 0x3042), (FontGlyph{0x3042, 2, 2, 1, 3, 3, {1, 1, 1, 1}}));
  EXPECT_EQ(*Find(rendered.Set, 0x301C), (FontGlyph{0x301C, 4, 2, 0, 1, 4, {0, 1, 0, 1, 1, 0, 1, 0}}));
}

TEST(RenderTest, RefusesWhatIsNoFontOrLacksTheSize) {
  FontFile cut = Fixture("latin_tiny.bdf");
  cut.Bytes.resize(cut.Bytes.size() / 2);
  const FontFile text{"notes.txt", {'h', 'i', '\n'}};
  const std::vector<char32_t> a{U'A'};
  EXPECT_THROW(RenderCharacters({&cut, 1}, 4, a), FontError);
  EXPECT_THROW(RenderCharacters({&text, 1}, 4, a), FontError);
  try {
    const FontFile font = Fixture("jis_tiny.bdf");
    RenderCharacters({&font, 1}, 5, a);
    FAIL();
  } catch (const FontError& error) {
    EXPECT_STREQ(error.what(), "jis_tiny.bdf: no 5 px size; it has 4 px");
  }
}

}  // namespace
