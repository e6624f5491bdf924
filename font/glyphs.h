#pragma once
#include <cstdint>
#include <vector>

// One glyph cut to its ink box, placed against the pen and the top of the
// line box.
struct FontGlyph {
  char32_t CodePoint = 0;
  // The ink box; 0 x 0 for a glyph without ink.
  int Width = 0;
  int Height = 0;
  // The ink box's left column from the pen, and its top row from the top of
  // the line box.
  int Left = 0;
  int Top = 0;
  int Advance = 0;
  // Width x Height pixels, row by row from the top; 1 for ink.
  std::vector<std::uint8_t> Pixels;

  friend bool operator==(const FontGlyph&, const FontGlyph&) = default;
};

// Glyphs that share one line box: LineHeight rows, Ascent of them above the
// baseline.
struct GlyphSet {
  int LineHeight = 0;
  int Ascent = 0;
  // In increasing code-point order.
  std::vector<FontGlyph> Glyphs;
};
