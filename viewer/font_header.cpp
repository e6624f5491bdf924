#include "viewer/font_header.h"

#include <algorithm>
#include <regex>

#include "talvorin_draw.h"
#include "viewer/byte_values.h"
#include "viewer/view_error.h"

namespace {

constexpr std::size_t HeaderSize = 12;

// Reads the table's numbers, refusing any that lie outside it.
class TableReader {
 public:
  explicit TableReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  unsigned Number(std::size_t at, int size) const {
    if (at + static_cast<std::size_t>(size) > bytes_.size()) throw ViewError(ViewMessageId::FontCutShort);
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes_[at + static_cast<std::size_t>(i)];
    return value;
  }
  void Within(std::size_t end) const {
    if (end > bytes_.size()) throw ViewError(ViewMessageId::FontOutside);
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
};

// Walks every block as talvorin_text's search does, checking each place it
// reads, and lists the characters.
std::vector<char32_t> CheckedCharacters(const std::vector<std::uint8_t>& bytes) {
  const TableReader table(bytes);
  if (table.Number(0, 1) != 1) throw ViewError(ViewMessageId::FontVersion, {std::to_string(bytes[0])});
  const unsigned entry = table.Number(3, 1), classes = table.Number(4, 2), aliases = table.Number(6, 2);
  const unsigned planes = table.Number(8, 2), blocks = table.Number(10, 2);
  if (entry != 2 && entry != 3) throw ViewError(ViewMessageId::FontEntrySize, {std::to_string(entry)});
  const std::size_t classes_at = HeaderSize + 3 * std::size_t{planes},
                    aliases_at = classes_at + 5 * std::size_t{classes};
  const std::size_t keys_at = aliases_at + (entry + 2) * std::size_t{aliases},
                    offsets_at = keys_at + 2 * std::size_t{blocks};
  table.Within(offsets_at + 3 * std::size_t{blocks});
  const auto class_size = [&](unsigned number) {
    const std::size_t at = classes_at + 5 * std::size_t{number};
    const unsigned height = table.Number(at + 1, 1);
    return std::size_t{table.Number(at, 1)} * ((height + 7) / 8);
  };
  std::vector<char32_t> characters;
  for (unsigned plane = 0; plane < planes; ++plane) {
    const std::size_t record = HeaderSize + 3 * std::size_t{plane};
    const unsigned first = table.Number(record + 1, 2);
    const unsigned last = plane + 1 < planes ? table.Number(record + 4, 2) : blocks;
    if (first > last || last > blocks) throw ViewError(ViewMessageId::FontPlaneBlocks);
    for (unsigned block = first; block < last; ++block) {
      std::size_t at = table.Number(offsets_at + 3 * std::size_t{block}, 3);
      const unsigned count = table.Number(at, 1);
      std::size_t bitmap = at + 1 + std::size_t{count} * entry;
      char32_t code =
          static_cast<char32_t>(table.Number(record, 1) << 16 | table.Number(keys_at + 2 * std::size_t{block}, 2));
      for (unsigned i = 0; i < count; ++i, at += entry) {
        code += table.Number(at + 1, 1);
        unsigned number = table.Number(at + 2, static_cast<int>(entry) - 1);
        if (number >= classes + aliases) throw ViewError(ViewMessageId::FontGlyphClass);
        if (number >= classes) {
          const std::size_t alias = aliases_at + (entry + 2) * std::size_t{number - classes};
          number = table.Number(alias, static_cast<int>(entry) - 1);
          if (number >= classes) throw ViewError(ViewMessageId::FontAliasClass);
          table.Within(table.Number(alias + entry - 1, 3) + class_size(number));
        } else {
          bitmap += class_size(number);
          table.Within(bitmap);
        }
        characters.push_back(code);
      }
    }
  }
  std::sort(characters.begin(), characters.end());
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
  if (font.Bytes.size() < HeaderSize) throw ViewError(ViewMessageId::FontCutShort);
  font.Characters = CheckedCharacters(font.Bytes);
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
