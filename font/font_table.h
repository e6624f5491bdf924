#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "font/glyphs.h"

// The version byte that starts every table this library writes.
inline constexpr std::uint8_t FontTableVersion = 1;

// The most glyphs a block holds: the reader's walk through a block is at
// most this long.
inline constexpr std::size_t GlyphsPerBlock = 8;

// The fewest blocks for which a table has a page directory.
inline constexpr std::size_t DirectoryBlocks = 32;

// The font table of the glyphs: the byte layout that firmware reads from
// flash (docs/font-format.md). Identical glyphs share one bitmap where that
// makes the table smaller. Raises std::invalid_argument for a set the layout
// cannot hold: a line or ink box over 255 pixels, an advance over 255, a
// left offset outside -128 to 127, a glyph outside the line box, code points
// not increasing or above U+10FFFF.
std::vector<std::uint8_t> FontTable(const GlyphSet& set);
