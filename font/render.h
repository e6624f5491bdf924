#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "font/glyphs.h"

// A font file's name, for messages, and its bytes.
struct FontFile {
  std::string Name;
  std::vector<std::uint8_t> Bytes;
};

// Raised when a font cannot serve: no font FreeType reads, a damaged or
// truncated one, a bitmap font without the size, a glyph too large. The
// text is the whole one-line message, starting with the font's name.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RenderedCharacters {
  GlyphSet Set;
  // The characters that none of the fonts has, in increasing order.
  std::vector<char32_t> Missing;
};

// Renders the characters, one bit a pixel at pixelSize pixels, each from
// the first font that has it; all share one baseline, and the line box
// holds the fonts' ascents and descents and every glyph's ink. Outline fonts
// go through FreeType's monochrome renderer, which takes an embedded bitmap
// strike of the size; bitmap fonts must have the size. JIS X 0208 and JIS X
// 0201 bitmap fonts are mapped to Unicode as glibc's EUC-JP converter maps
// them, with the CP932 forms of the characters that differ beside.
RenderedCharacters RenderCharacters(std::span<const FontFile> fonts, int pixelSize,
                                    std::span<const char32_t> characters);

// The flags that glyphs are loaded with, for anyone rendering the same way.
int FontLoadFlags();
