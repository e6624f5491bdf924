#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/mono_image.h"

// A font header written by talvorin-font: its table, checked so that the
// drawing code never reads outside it nor draws outside a glyph's box.
struct FontTable {
  std::vector<std::uint8_t> Bytes;
  // Every character it has a glyph for, in increasing order.
  std::vector<char32_t> Characters;
  int LineHeight = 0;
};

// Whether the source text is a header that talvorin-font wrote: its first
// line says so.
bool IsFontHeader(std::string_view source);

// The table of such a header, its values read from the lines that hold only
// values. Raises ViewError, saying why, for a table that talvorin_font_check
// refuses: one that the drawing code cannot draw without reading outside it
// or drawing outside a glyph's box.
FontTable ReadFontTable(std::string_view source);

// The text drawn with the font as talvorin_text draws it on a panel, "\n"
// starting new lines: as wide as the widest line, as tall as the lines.
MonoImage FontTextImage(const FontTable& font, const std::string& utf8);

// Every glyph in a grid, each over its code point in hexadecimal digits,
// at most maxWidth pixels wide (one cell at least).
MonoImage FontGridImage(const FontTable& font, std::size_t maxWidth);
