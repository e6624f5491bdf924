// Any bytes as what talvorin-font reads: a font (first byte odd), or a
// C source or a text file to take characters from (even). A font either
// fails with FontError or gives glyphs that the font table holds, in a
// table that the drawing code's check accepts; a text
// either fails with TextError or gives characters up to U+10FFFF and no
// surrogate, and the literals of a source are characters of its text or
// of its escapes only in valid ranges.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "font/characters.h"
#include "font/font_table.h"
#include "font/render.h"
#include "fuzz/check.h"
#include "talvorin_draw.h"

namespace {

bool Valid(char32_t character) { return character <= 0x10FFFF && !(character >= 0xD800 && character <= 0xDFFF); }

void FuzzFont(const std::uint8_t* data, std::size_t size) {
  const FontFile file{"fuzz", std::vector<std::uint8_t>(data + 1, data + size)};
  std::vector<char32_t> characters;
  for (char32_t character = 0x20; character < 0x7F; ++character) characters.push_back(character);
  characters.push_back(0x3042);
  try {
    const RenderedCharacters rendered = RenderCharacters({&file, 1}, 1 + data[0] % 32, characters);
    FUZZ_CHECK(rendered.Set.Glyphs.size() + rendered.Missing.size() == characters.size());
    try {
      const std::vector<std::uint8_t> table = FontTable(rendered.Set);
      FUZZ_CHECK(table.size() >= 12 && table[0] == FontTableVersion);
      FUZZ_CHECK(talvorin_font_check(table.data(), table.size()) == TALVORIN_FONT_SOUND);
    } catch (const std::invalid_argument&) {
      // A glyph too large for the layout is refused, which the command reports.
    }
  } catch (const FontError&) {
  }
}

void FuzzText(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    for (char32_t character : TextCharacters(text)) FUZZ_CHECK(Valid(character));
  } catch (const TextError&) {
  }
  try {
    const TakenCharacters taken = LiteralCharacters(text);
    for (char32_t character : taken.Characters) FUZZ_CHECK(Valid(character));
  } catch (const TextError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1) {
    FuzzFont(data, size);
  } else {
    FuzzText(data, size);
  }
  return 0;
}
