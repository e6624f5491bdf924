#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "font/glyphs.h"

// The version byte that starts every table this library writes.
inline constexpr std::uint8_t FontTableVersion = 1;

// The most glyphs a block holds: the reader's walk through a block is at
// most this long.
inline constexpr std::size_t GlyphsPerBlock = 8;

// The fewest blocks for which a table has a page directory.
inline constexpr std::size_t DirectoryBlocks = 32;

// The largest number each of a table's fixed-width fields holds.
inline constexpr std::size_t MaxTableCount = 0xFFFF;     // classes, aliases, blocks: u16
inline constexpr std::size_t MaxTableOffset = 0xFFFFFF;  // block and bitmap offsets: u24

// What a table stores in its narrow fields: counts, the size of a glyph
// entry (2 or 3), and the largest offset it writes.
struct TableExtent {
  std::size_t Classes = 0;
  std::size_t Aliases = 0;
  std::size_t Blocks = 0;
  std::size_t EntrySize = 2;
  std::size_t LargestOffset = 0;
};

// A table that its own fields cannot address.
class TableTooLarge : public std::length_error {
 public:
  using std::length_error::length_error;
};

// Raises TableTooLarge, naming the field, for an extent a field cannot hold:
// a count over MaxTableCount, a class number past what a glyph entry holds,
// an offset over MaxTableOffset.
void CheckTableExtent(const TableExtent& extent);

// The font table of the glyphs: the byte layout that firmware reads from
// flash (docs/font-format.md). Identical glyphs share one bitmap where that
// makes the table smaller. Raises std::invalid_argument for a set the layout
// cannot hold: a line or ink box over 255 pixels, an advance over 255, a
// left offset outside -128 to 127, a glyph outside the line box, code points
// not increasing or above U+10FFFF. Raises TableTooLarge for a set whose
// table is too large for its fields to address.
std::vector<std::uint8_t> FontTable(const GlyphSet& set);
