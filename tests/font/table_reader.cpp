#include "table_reader.h"

#include <stdexcept>

TableReader::TableReader(const std::vector<std::uint8_t>& table) : table_(table) {
  if (U8(0) != 1) throw std::invalid_argument("unknown version");
  entry_ = U8(3);
  if (entry_ != 2 && entry_ != 3) throw std::invalid_argument("bad entry size");
  classes_ = U16(4);
  aliases_ = U16(6);
  planes_ = U16(8);
  blocks_ = U16(10);
  classStart_ = 12 + 3 * planes_;
  aliasStart_ = classStart_ + 5 * classes_;
  keyStart_ = aliasStart_ + (entry_ + 2) * aliases_;
  offsetStart_ = keyStart_ + 2 * blocks_;
  directoryStart_ = offsetStart_ + 3 * blocks_;
}

std::pair<unsigned, unsigned> TableReader::Candidates(unsigned i, unsigned first, unsigned last, unsigned low) const {
  const std::size_t entrySize = blocks_ < 256 ? 1 : 2;
  std::size_t at = directoryStart_;
  for (unsigned before = 0; before < i; ++before) {
    const unsigned start = U16(12 + 3 * before + 1), end = U16(12 + 3 * (before + 1) + 1);
    at += entrySize * ((Key(end - 1) >> 8) - (Key(start) >> 8) + 1);
  }
  const unsigned page = low >> 8, p0 = Key(first) >> 8, p1 = Key(last - 1) >> 8;
  const auto entry = [&](unsigned p) { return entrySize == 1 ? U8(at + p - p0) : U16(at + 2 * (p - p0)); };
  if (page > p1) return {last - 1, last};
  const unsigned e = entry(page), next = page < p1 ? entry(page + 1) : last;
  return {e > first ? e - 1 : first, next};
}

std::size_t TableReader::ClassSize(unsigned number) const {
  if (number >= classes_) return 0;
  const std::size_t at = classStart_ + 5 * number;
  return U8(at) * ((U8(at + 1) + 7) / 8);
}

DecodedGlyph TableReader::Glyph(unsigned number, std::size_t bitmap) const {
  if (number >= classes_) {
    const std::size_t alias = aliasStart_ + (entry_ + 2) * (number - classes_);
    if (number - classes_ >= aliases_) throw std::out_of_range("no such alias");
    number = ClassNumber(alias);
    if (number >= classes_) throw std::out_of_range("an alias of an alias");
    bitmap = U24(alias + entry_ - 1);
  }
  const std::size_t at = classStart_ + 5 * number;
  DecodedGlyph glyph{static_cast<int>(U8(at)),
                     static_cast<int>(U8(at + 1)),
                     static_cast<int>(static_cast<std::int8_t>(U8(at + 2))),
                     static_cast<int>(U8(at + 3)),
                     static_cast<int>(U8(at + 4)),
                     {}};
  for (int row = 0; row < glyph.Height; ++row) {
    for (int column = 0; column < glyph.Width; ++column) {
      const unsigned byte = U8(bitmap + static_cast<std::size_t>((row / 8) * glyph.Width + column));
      glyph.Pixels.push_back(static_cast<std::uint8_t>(byte >> (row % 8) & 1));
    }
  }
  return glyph;
}

std::optional<DecodedGlyph> TableReader::Find(char32_t codePoint) const {
  const unsigned plane = codePoint >> 16, low = codePoint & 0xFFFF;
  std::optional<unsigned> index;
  for (unsigned i = 0; i < planes_; ++i) {
    if (U8(12 + 3 * i) == plane) index = i;
  }
  if (!index) return std::nullopt;
  const unsigned first = U16(12 + 3 * *index + 1);
  const unsigned last = *index + 1 < planes_ ? U16(12 + 3 * (*index + 1) + 1) : blocks_;
  if (first >= last || Key(first) > low) return std::nullopt;
  // The last block whose key is at most low, among those the page directory
  // leaves.
  auto [below, above] = blocks_ >= 32 ? Candidates(*index, first, last, low) : std::pair{first, last};
  if (below >= above || Key(below) > low) throw std::out_of_range("the page directory misses the block");
  while (above - below > 1) {
    const unsigned middle = (below + above) / 2;
    if (U16(keyStart_ + 2 * middle) <= low) {
      below = middle;
    } else {
      above = middle;
    }
  }
  const std::size_t data = U24(offsetStart_ + 3 * below);
  const unsigned count = U8(data);
  unsigned code = U16(keyStart_ + 2 * below);
  std::size_t bitmap = data + 1 + count * entry_;
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = data + 1 + i * entry_;
    code += U8(entry);
    const unsigned number = ClassNumber(entry + 1);
    if (code == low) return Glyph(number, bitmap);
    if (code > low) return std::nullopt;
    bitmap += ClassSize(number);
  }
  return std::nullopt;
}

std::vector<char32_t> TableReader::CodePoints() const {
  std::vector<char32_t> codes;
  for (unsigned i = 0; i < planes_; ++i) {
    const unsigned first = U16(12 + 3 * i + 1), end = i + 1 < planes_ ? U16(12 + 3 * (i + 1) + 1) : blocks_;
    for (unsigned block = first; block < end; ++block) {
      const std::size_t data = U24(offsetStart_ + 3 * block);
      char32_t code = U8(12 + 3 * i) << 16 | U16(keyStart_ + 2 * block);
      for (unsigned j = 0; j < U8(data); ++j) {
        code += U8(data + 1 + j * entry_);
        codes.push_back(code);
      }
    }
  }
  return codes;
}
