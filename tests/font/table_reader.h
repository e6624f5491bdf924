#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// A reader of font tables written for the tests from the layout's
// description alone, sharing no code with the writer. Every byte is read
// with bounds checked, so a table that points outside itself fails the test
// with std::out_of_range.
struct DecodedGlyph {
  int Width = 0, Height = 0, Left = 0, Top = 0, Advance = 0;
  // Width x Height pixels, row by row from the top; 1 for ink.
  std::vector<std::uint8_t> Pixels;
};

class TableReader {
 public:
  explicit TableReader(const std::vector<std::uint8_t>& table);
  int LineHeight() const { return table_.at(1); }
  int Ascent() const { return table_.at(2); }
  std::optional<DecodedGlyph> Find(char32_t codePoint) const;
  // Every code point the table holds, in table order.
  std::vector<char32_t> CodePoints() const;

 private:
  unsigned U8(std::size_t at) const { return table_.at(at); }
  unsigned U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
  unsigned U24(std::size_t at) const { return U16(at) | U8(at + 2) << 16; }
  unsigned ClassNumber(std::size_t at) const { return entry_ == 2 ? U8(at) : U16(at); }
  std::size_t ClassSize(unsigned number) const;
  DecodedGlyph Glyph(unsigned number, std::size_t bitmap) const;
  unsigned Key(unsigned block) const { return U16(keyStart_ + 2 * block); }
  // The blocks among which the page directory places low, in plane i.
  std::pair<unsigned, unsigned> Candidates(unsigned i, unsigned first, unsigned last, unsigned low) const;

  const std::vector<std::uint8_t>& table_;
  unsigned entry_, classes_, aliases_, planes_, blocks_;
  std::size_t classStart_, aliasStart_, keyStart_, offsetStart_, directoryStart_;
};
