#include "viewer/font_header.h"

#include <algorithm>
#include <regex>

#include "talvorin_draw.h"
#include "viewer/byte_values.h"
#include "viewer/view_error.h"

namespace {

// The drawing code's own check, said in the viewer's words.
void CheckTable(const std::vector<std::uint8_t>& bytes) {
  switch (talvorin_font_check(bytes.data(), bytes.size())) {
    case TALVORIN_FONT_SOUND:
      return;
    case TALVORIN_FONT_CUT_SHORT:
      throw ViewError(ViewMessageId::FontCutShort);
    case TALVORIN_FONT_VERSION:
      throw ViewError(ViewMessageId::FontVersion, {std::to_string(bytes[0])});
    case TALVORIN_FONT_ENTRY_SIZE:
      throw ViewError(ViewMessageId::FontEntrySize, {std::to_string(bytes[3])});
    case TALVORIN_FONT_OUTSIDE:
      throw ViewError(ViewMessageId::FontOutside);
    case TALVORIN_FONT_PLANES:
      throw ViewError(ViewMessageId::FontPlaneBlocks);
    case TALVORIN_FONT_ORDER:
      throw ViewError(ViewMessageId::FontOrder);
    case TALVORIN_FONT_DIRECTORY:
      throw ViewError(ViewMessageId::FontDirectory);
    case TALVORIN_FONT_GLYPH_CLASS:
      throw ViewError(ViewMessageId::FontGlyphClass);
    case TALVORIN_FONT_ALIAS_CLASS:
      throw ViewError(ViewMessageId::FontAliasClass);
    case TALVORIN_FONT_LINE_BOX:
      throw ViewError(ViewMessageId::FontLineBox);
    case TALVORIN_FONT_INK:
      throw ViewError(ViewMessageId::FontInk);
  }
}

unsigned Number(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  unsigned value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The code point of each glyph entry of a checked table, in increasing order.
std::vector<char32_t> Characters(const std::vector<std::uint8_t>& bytes) {
  const unsigned entry = bytes[3], classes = Number(bytes, 4, 2), aliases = Number(bytes, 6, 2);
  const unsigned planes = Number(bytes, 8, 2), blocks = Number(bytes, 10, 2);
  const std::size_t keys_at =
      12 + 3 * std::size_t{planes} + 5 * std::size_t{classes} + (entry + 2) * std::size_t{aliases};
  const std::size_t offsets_at = keys_at + 2 * std::size_t{blocks};
  std::vector<char32_t> characters;
  for (unsigned plane = 0; plane < planes; ++plane) {
    const std::size_t record = 12 + 3 * std::size_t{plane};
    const unsigned last = plane + 1 < planes ? Number(bytes, record + 4, 2) : blocks;
    for (unsigned block = Number(bytes, record + 1, 2); block < last; ++block) {
      const std::size_t at = Number(bytes, offsets_at + 3 * std::size_t{block}, 3);
      char32_t code = static_cast<char32_t>(bytes[record] << 16 | Number(bytes, keys_at + 2 * std::size_t{block}, 2));
      for (unsigned i = 0; i < bytes[at]; ++i) {
        code += bytes[at + 1 + i * std::size_t{entry}];
        characters.push_back(code);
      }
    }
  }
  return characters;
}

std::string Utf8(char32_t code) {
  std::string text;
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
  } else if (code < 0x10000) {
    text += {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
             static_cast<char>(0x80 | (code & 0x3F))};
  } else {
    text += {static_cast<char>(0xF0 | code >> 18), static_cast<char>(0x80 | (code >> 12 & 0x3F)),
             static_cast<char>(0x80 | (code >> 6 & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
  }
  return text;
}

MonoImage Blank(std::size_t width, std::size_t height) {
  MonoImage image;
  image.Width = std::max<std::size_t>(width, 1);
  image.Height = std::max<std::size_t>(height, 1);
  image.Bands.assign(image.Width * ((image.Height + 7) / 8), 0);
  return image;
}

void Draw(MonoImage& image, const FontTable& font, int x, int y, const std::string& utf8) {
  talvorin_text(image.Bands.data(), static_cast<unsigned>(image.Width), static_cast<unsigned>(image.Height),
                font.Bytes.data(), x, y, utf8.c_str(), TALVORIN_SET);
}

// Hexadecimal digits 3 x 5 pixels, row by row from the top, 3 bits a row.
constexpr std::uint16_t Digits[16] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249,
                                      0x7BEF, 0x7BCF, 0x2BED, 0x6BAE, 0x7927, 0x6B6E, 0x79E7, 0x79E4};
constexpr std::size_t DigitWidth = 4, LabelHeight = 6;

void DrawLabel(MonoImage& image, char32_t code, std::size_t x, std::size_t y) {
  const int digits = code > 0xFFFFF ? 6 : code > 0xFFFF ? 5 : 4;
  for (int i = 0; i < digits; ++i) {
    const unsigned digit = code >> (4 * (digits - 1 - i)) & 15;
    for (std::size_t row = 0; row < 5; ++row) {
      for (std::size_t column = 0; column < 3; ++column) {
        if (!(Digits[digit] >> (14 - 3 * row - column) & 1)) continue;
        const std::size_t px = x + static_cast<std::size_t>(i) * DigitWidth + column, py = y + row;
        image.Bands[py / 8 * image.Width + px] |= static_cast<std::uint8_t>(1 << (py % 8));
      }
    }
  }
}

}  // namespace

bool IsFontHeader(std::string_view source) {
  const std::string_view first = source.substr(0, source.find('\n'));
  return first.starts_with("/*") && first.find("made by talvorin-font") != std::string_view::npos;
}

FontTable ReadFontTable(std::string_view source) {
  static const std::regex values_line(R"(\s*(0x[0-9A-Fa-f]{2},\s*)*0x[0-9A-Fa-f]{2},?\s*)");
  std::string values;
  std::size_t start = 0;
  while (start < source.size()) {
    const std::size_t end = std::min(source.find('\n', start), source.size());
    const std::string line(source.substr(start, end - start));
    if (std::regex_match(line, values_line)) values += line + "\n";
    start = end + 1;
  }
  FontTable font;
  font.Bytes = ReadByteValues(values);
  CheckTable(font.Bytes);
  font.Characters = Characters(font.Bytes);
  font.LineHeight = font.Bytes[1];
  return font;
}

MonoImage FontTextImage(const FontTable& font, const std::string& utf8) {
  const std::size_t lines = static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '\n')) + 1;
  MonoImage image =
      Blank(talvorin_text_width(font.Bytes.data(), utf8.c_str()), lines * static_cast<std::size_t>(font.LineHeight));
  Draw(image, font, 0, 0, utf8);
  return image;
}

MonoImage FontGridImage(const FontTable& font, std::size_t maxWidth) {
  std::size_t widest = 6 * DigitWidth;
  for (const char32_t code : font.Characters) {
    widest = std::max<std::size_t>(widest, talvorin_text_width(font.Bytes.data(), Utf8(code).c_str()));
  }
  const std::size_t cell_width = widest + 2, cell_height = static_cast<std::size_t>(font.LineHeight) + LabelHeight + 2;
  const std::size_t per_row = std::max<std::size_t>(1, maxWidth / cell_width);
  const std::size_t rows = (font.Characters.size() + per_row - 1) / per_row;
  MonoImage image = Blank(std::min(per_row, font.Characters.size()) * cell_width, rows * cell_height);
  for (std::size_t i = 0; i < font.Characters.size(); ++i) {
    const std::size_t x = i % per_row * cell_width, y = i / per_row * cell_height;
    Draw(image, font, static_cast<int>(x), static_cast<int>(y), Utf8(font.Characters[i]));
    DrawLabel(image, font.Characters[i], x, y + static_cast<std::size_t>(font.LineHeight) + 1);
  }
  return image;
}
