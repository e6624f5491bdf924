// talvorin_font_check: the tables talvorin-font writes are taken, and each
// kind of damage that would let the drawing code read outside a table or
// draw outside a glyph's box is refused with its fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "font/font_table.h"
#include "talvorin_draw.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Passes the whole vector, so a sound result here says nothing about shorter lengths; the
// cut-short test calls talvorin_font_check directly instead.
talvorin_font_fault Check(const Bytes& table) { return talvorin_font_check(table.data(), table.size()); }

// Reads a little-endian 16-bit field at the given byte offset.
unsigned U16(const Bytes& table, std::size_t at) { return table[at] | table[at + 1] << 8; }

// Where a table's sections start, from its header.
struct Sections {
  // Each section starts where the previous one ends. The 12-byte header comes first. Then come 3
  // bytes per plane (count at 8), 5 bytes per class (count at 4), table[3] + 2 bytes per alias
  // (count at 6), then 2 key bytes and 3 offset bytes per block (count at 10), and then the
  // directory.
  explicit Sections(const Bytes& table)
      : Classes(12 + 3 * std::size_t{U16(table, 8)}),
        Aliases(Classes + 5 * std::size_t{U16(table, 4)}),
        Keys(Aliases + (table[3] + 2u) * std::size_t{U16(table, 6)}),
        Offsets(Keys + 2 * std::size_t{U16(table, 10)}),
        Directory(Offsets + 3 * std::size_t{U16(table, 10)}) {}
  std::size_t Classes, Aliases, Keys, Offsets, Directory;
};

// A 6 x 7 glyph whose first row spells the seed, so that glyphs of
// different seeds differ.
FontGlyph Glyph(char32_t code, unsigned seed) {
  // Pixels are 42 = 6 x 7 in row order. The first six carry the seed's low bits, and the rest
  // light every fourth index.
  FontGlyph glyph{code, 6, 7, 0, 1, 7, {}};
  for (int i = 0; i < 42; ++i) glyph.Pixels.push_back(i < 6 ? seed >> i & 1 : i % 4 == 0);
  return glyph;
}

// "A" of docs/font-format.md: one 5 x 7 glyph on a line 8 rows tall.
const Bytes Example = {0x01, 0x08, 0x07, 0x02, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                       0x00, 0x00, 0x00, 0x00, 0x05, 0x07, 0x01, 0x00, 0x06, 0x41, 0x00,
                       0x19, 0x00, 0x00, 0x01, 0x00, 0x00, 0x7E, 0x09, 0x09, 0x09, 0x7E};

// 40 blocks more than a page apart in plane 0, so a page directory; one
// block of two identical glyphs in plane 1, so an alias.
Bytes Paged() {
  // Seeds 2 to 41 all differ from seed 1, so the two plane-1 glyphs are the only identical pair,
  // which gives the single alias asserted below.
  GlyphSet set{10, 8, {}};
  for (unsigned block = 0; block < 40; ++block) set.Glyphs.push_back(Glyph(0x100 + block * 0x140, block + 2));
  set.Glyphs.push_back(Glyph(0x1F600, 1));
  set.Glyphs.push_back(Glyph(0x1F601, 1));
  return FontTable(set);
}

TEST(FontCheckTest, TakesTheTablesTalvorinFontWrites) {
  EXPECT_EQ(Check(Example), TALVORIN_FONT_SOUND);
  const Bytes paged = Paged();
  // These asserts make a change in FontTable's layout fail loudly here, rather than let the damage
  // cases below edit the wrong bytes.
  ASSERT_GE(U16(paged, 10), 32u);
  ASSERT_EQ(U16(paged, 6), 1u) << "one alias";
  EXPECT_EQ(Check(paged), TALVORIN_FONT_SOUND);
  // A table with no glyphs must also pass the check.
  EXPECT_EQ(Check(FontTable(GlyphSet{8, 6, {}})), TALVORIN_FONT_SOUND) << "no glyphs";
}

// Every proper prefix, size 0 included, must be refused. This means each section's length is
// checked against the size before it is read.
TEST(FontCheckTest, RefusesEveryTableCutShort) {
  for (const Bytes& whole : {Example, Paged()}) {
    for (std::size_t size = 0; size < whole.size(); ++size) {
      EXPECT_NE(talvorin_font_check(whole.data(), size), TALVORIN_FONT_SOUND) << size << " of " << whole.size();
    }
  }
}

struct Damage {
  const char* What;
  bool Paged;  // Paged() rather than Example
  // Receives section starts computed from the undamaged copy, since Sections(table) is built
  // before the change runs.
  std::function<void(Bytes&, const Sections&)> Change;
  talvorin_font_fault Fault;
};

// Each damage must produce its own listed fault, not just any refusal. So a change that would trip
// two checks pins down which check talvorin_font_check makes first.
TEST(FontCheckTest, RefusesEachDamageWithItsFault) {
  const Damage damages[] = {
      {"version 2", false, [](Bytes& t, const Sections&) { t[0] = 2; }, TALVORIN_FONT_VERSION},
      {"entries of 4 bytes", false, [](Bytes& t, const Sections&) { t[3] = 4; }, TALVORIN_FONT_ENTRY_SIZE},
      {"ascent below the line", false, [](Bytes& t, const Sections&) { t[2] = 9; }, TALVORIN_FONT_LINE_BOX},
      {"ink below the line", false, [](Bytes& t, const Sections& s) { t[s.Classes + 3] = 2; }, TALVORIN_FONT_LINE_BOX},
      {"ink below the glyph's height", false, [](Bytes& t, const Sections&) { t[30] |= 0x80; }, TALVORIN_FONT_INK},
      {"65535 classes", false, [](Bytes& t, const Sections&) { t[4] = t[5] = 0xFF; }, TALVORIN_FONT_OUTSIDE},
      {"65535 aliases", false, [](Bytes& t, const Sections&) { t[6] = t[7] = 0xFF; }, TALVORIN_FONT_OUTSIDE},
      {"65535 planes", false, [](Bytes& t, const Sections&) { t[8] = t[9] = 0xFF; }, TALVORIN_FONT_OUTSIDE},
      {"65535 blocks", false, [](Bytes& t, const Sections&) { t[10] = t[11] = 0xFF; }, TALVORIN_FONT_OUTSIDE},
      {"blocks without a plane", false, [](Bytes& t, const Sections&) { t[8] = 0; }, TALVORIN_FONT_PLANES},
      {"plane 17", false, [](Bytes& t, const Sections&) { t[12] = 17; }, TALVORIN_FONT_PLANES},
      {"offset past the end", false, [](Bytes& t, const Sections& s) { t[s.Offsets] = 33; }, TALVORIN_FONT_OUTSIDE},
      {"offset of 2^24 - 1", false,
       [](Bytes& t, const Sections& s) { t[s.Offsets] = t[s.Offsets + 1] = t[s.Offsets + 2] = 0xFF; },
       TALVORIN_FONT_OUTSIDE},
      {"offset into the header", false, [](Bytes& t, const Sections& s) { t[s.Offsets] = 0; }, TALVORIN_FONT_OUTSIDE},
      {"a block without glyphs", false, [](Bytes& t, const Sections&) { t[25] = 0; }, TALVORIN_FONT_ORDER},
      {"a first glyph apart from its key", false, [](Bytes& t, const Sections&) { t[26] = 1; }, TALVORIN_FONT_ORDER},
      {"a glyph past the plane", true, [](Bytes& t, const Sections& s) { t[s.Keys + 80] = t[s.Keys + 81] = 0xFF; },
       TALVORIN_FONT_ORDER},
      {"class 1 of 1", false, [](Bytes& t, const Sections&) { t[27] = 1; }, TALVORIN_FONT_GLYPH_CLASS},
      {"a plane's first block past the others", true,
       [](Bytes& t, const Sections&) { t[12 + 3 + 1] = t[12 + 3 + 2] = 0xFF; }, TALVORIN_FONT_PLANES},
      {"planes out of order", true, [](Bytes& t, const Sections&) { t[12 + 3] = 0; }, TALVORIN_FONT_PLANES},
      {"keys out of order", true, [](Bytes& t, const Sections& s) { std::swap(t[s.Keys + 3], t[s.Keys + 5]); },
       TALVORIN_FONT_ORDER},
      {"a directory entry past the blocks", true, [](Bytes& t, const Sections& s) { t[s.Directory + 3] = 200; },
       TALVORIN_FONT_DIRECTORY},
      {"a directory entry one block late", true, [](Bytes& t, const Sections& s) { ++t[s.Directory + 3]; },
       TALVORIN_FONT_DIRECTORY},
      {"an alias of the alias", true, [](Bytes& t, const Sections& s) { ++t[s.Aliases]; }, TALVORIN_FONT_ALIAS_CLASS},
      {"an alias into the directory", true,
       [](Bytes& t, const Sections& s) {
         // Writes the directory's start as a 3-byte little-endian offset into the alias, so the
         // alias points inside the table but at the directory rather than at glyph data.
         for (int i = 0; i < 3; ++i) t[s.Aliases + 1 + i] = static_cast<std::uint8_t>(s.Directory >> 8 * i);
       },
       TALVORIN_FONT_OUTSIDE},
  };
  // Built once and copied per damage at the next lines, so each damage starts from an untouched
  // table.
  const Bytes paged = Paged();
  for (const Damage& damage : damages) {
    Bytes table = damage.Paged ? paged : Example;
    damage.Change(table, Sections(table));
    EXPECT_EQ(Check(table), damage.Fault) << damage.What;
  }
}

}  // namespace
