#include "font/font_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Metrics {
  int Width, Height, Left, Top, Advance;
  auto operator<=>(const Metrics&) const = default;
};

Metrics MetricsOf(const FontGlyph& glyph) { return {glyph.Width, glyph.Height, glyph.Left, glyph.Top, glyph.Advance}; }

void Check(bool holds, const FontGlyph& glyph, const char* what) {
  if (holds) return;
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X: ", static_cast<unsigned>(glyph.CodePoint));
  throw std::invalid_argument(name + std::string(what));
}

void CheckSet(const GlyphSet& set) {
  if (set.LineHeight < 0 || set.LineHeight > 255 || set.Ascent < 0 || set.Ascent > set.LineHeight) {
    throw std::invalid_argument("a line box the font table cannot hold");
  }
  for (std::size_t i = 0; i < set.Glyphs.size(); ++i) {
    const FontGlyph& glyph = set.Glyphs[i];
    Check(glyph.CodePoint <= 0x10FFFF, glyph, "beyond U+10FFFF");
    Check(i == 0 || set.Glyphs[i - 1].CodePoint < glyph.CodePoint, glyph, "code points not increasing");
    Check(glyph.Width >= 0 && glyph.Width <= 255 && glyph.Height >= 0 && glyph.Height <= 255, glyph,
          "ink box over 255 pixels");
    Check(glyph.Advance >= 0 && glyph.Advance <= 255, glyph, "advance over 255 pixels");
    Check(glyph.Left >= -128 && glyph.Left <= 127, glyph, "left offset outside -128 to 127");
    Check(glyph.Top >= 0 && glyph.Top + glyph.Height <= set.LineHeight, glyph, "ink outside the line box");
    Check(glyph.Pixels.size() == static_cast<std::size_t>(glyph.Width) * static_cast<std::size_t>(glyph.Height), glyph,
          "pixels do not match the ink box");
  }
}

// The ink box in the page layout: bands of 8 rows, a byte a column, bit 0
// on top.
Bytes PageBitmap(const FontGlyph& glyph) {
  const int bands = (glyph.Height + 7) / 8;
  Bytes bitmap(static_cast<std::size_t>(bands * glyph.Width), 0);
  for (int row = 0; row < glyph.Height; ++row) {
    for (int column = 0; column < glyph.Width; ++column) {
      if (glyph.Pixels[static_cast<std::size_t>(row * glyph.Width + column)] != 0) {
        bitmap[static_cast<std::size_t>((row / 8) * glyph.Width + column)] |= static_cast<std::uint8_t>(1 << (row % 8));
      }
    }
  }
  return bitmap;
}

void PutU16(Bytes& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU24(Bytes& out, std::size_t value) {
  PutU16(out, value);
  out.push_back(static_cast<std::uint8_t>(value >> 16));
}

void PutClassNumber(Bytes& out, std::size_t number, std::size_t entrySize) {
  if (entrySize == 2) {
    out.push_back(static_cast<std::uint8_t>(number));
  } else {
    PutU16(out, number);
  }
}

// The glyphs' start indexes of each block: a new block after GlyphsPerBlock
// glyphs, across a gap of 256 code points or more, and at each plane.
std::vector<std::size_t> BlockStarts(const std::vector<FontGlyph>& glyphs) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (starts.empty() || i - starts.back() == GlyphsPerBlock || glyphs[i].CodePoint - glyphs[i - 1].CodePoint > 255 ||
        glyphs[i].CodePoint >> 16 != glyphs[i - 1].CodePoint >> 16) {
      starts.push_back(i);
    }
  }
  return starts;
}

// The page directory: for each plane, from the page (256 code points) of
// its first block's key to that of its last, the index of the plane's first
// block whose key lies in that page or after it. u8 entries when there are
// fewer than 256 blocks. Only a table of DirectoryBlocks blocks or more has
// one: a shorter binary search gains too little for its bytes.
Bytes PageDirectory(const std::vector<FontGlyph>& glyphs, const std::vector<std::size_t>& starts,
                    const std::vector<std::pair<std::size_t, std::size_t>>& planes) {
  Bytes directory;
  if (starts.size() < DirectoryBlocks) return directory;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    const std::size_t first = planes[i].second;
    const std::size_t end = i + 1 < planes.size() ? planes[i + 1].second : starts.size();
    const auto key = [&](std::size_t block) { return glyphs[starts[block]].CodePoint & 0xFFFF; };
    std::size_t block = first;
    for (std::size_t page = key(first) >> 8; page <= key(end - 1) >> 8; ++page) {
      while (block < end && key(block) >> 8 < page) ++block;
      if (starts.size() < 256) {
        directory.push_back(static_cast<std::uint8_t>(block));
      } else {
        PutU16(directory, block);
      }
    }
  }
  return directory;
}

// The table, with identical glyphs sharing a bitmap when shareIdentical.
Bytes Encode(const GlyphSet& set, bool shareIdentical) {
  const std::vector<FontGlyph>& glyphs = set.Glyphs;
  std::map<Metrics, std::size_t> classes;
  std::vector<Metrics> classList;
  std::vector<Bytes> bitmaps;
  // A glyph's class, and for an alias the glyph whose bitmap it shares.
  std::vector<std::size_t> classOf(glyphs.size());
  std::vector<std::optional<std::size_t>> sharedWith(glyphs.size());
  std::map<std::tuple<Metrics, Bytes>, std::size_t> firstOf;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Metrics metrics = MetricsOf(glyphs[i]);
    auto [place, added] = classes.try_emplace(metrics, classList.size());
    if (added) classList.push_back(metrics);
    classOf[i] = place->second;
    bitmaps.push_back(PageBitmap(glyphs[i]));
    // An alias takes 4 or 5 bytes; a smaller bitmap is cheaper stored again.
    if (shareIdentical && bitmaps[i].size() > 5) {
      auto [first, isFirst] = firstOf.try_emplace({metrics, bitmaps[i]}, i);
      if (!isFirst) sharedWith[i] = first->second;
    }
  }
  std::vector<std::size_t> aliasOf(glyphs.size());
  std::size_t aliases = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (sharedWith[i]) aliasOf[i] = aliases++;
  }
  const std::size_t entrySize = classList.size() + aliases <= 256 ? 2 : 3;
  const std::vector<std::size_t> starts = BlockStarts(glyphs);
  std::vector<std::pair<std::size_t, std::size_t>> planes;  // plane, first block
  for (std::size_t block = 0; block < starts.size(); ++block) {
    const std::size_t plane = glyphs[starts[block]].CodePoint >> 16;
    if (planes.empty() || planes.back().first != plane) planes.emplace_back(plane, block);
  }

  // Block data first, where it lies once the sections before it are known.
  const Bytes directory = PageDirectory(glyphs, starts, planes);
  const std::size_t dataStart =
      12 + 3 * planes.size() + 5 * classList.size() + (entrySize + 2) * aliases + 5 * starts.size() + directory.size();
  Bytes data;
  std::vector<std::size_t> blockOffsets, bitmapOffsets(glyphs.size());
  for (std::size_t block = 0; block < starts.size(); ++block) {
    const std::size_t first = starts[block];
    const std::size_t end = block + 1 < starts.size() ? starts[block + 1] : glyphs.size();
    blockOffsets.push_back(dataStart + data.size());
    data.push_back(static_cast<std::uint8_t>(end - first));
    for (std::size_t i = first; i < end; ++i) {
      data.push_back(static_cast<std::uint8_t>(i == first ? 0 : glyphs[i].CodePoint - glyphs[i - 1].CodePoint));
      PutClassNumber(data, sharedWith[i] ? classList.size() + aliasOf[i] : classOf[i], entrySize);
    }
    for (std::size_t i = first; i < end; ++i) {
      if (sharedWith[i]) continue;
      bitmapOffsets[i] = dataStart + data.size();
      data.insert(data.end(), bitmaps[i].begin(), bitmaps[i].end());
    }
  }

  std::size_t largestOffset = blockOffsets.empty() ? 0 : blockOffsets.back();
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (sharedWith[i]) largestOffset = std::max(largestOffset, bitmapOffsets[*sharedWith[i]]);
  }
  CheckTableExtent({classList.size(), aliases, starts.size(), entrySize, largestOffset});

  Bytes table{FontTableVersion, static_cast<std::uint8_t>(set.LineHeight), static_cast<std::uint8_t>(set.Ascent),
              static_cast<std::uint8_t>(entrySize)};
  PutU16(table, classList.size());
  PutU16(table, aliases);
  PutU16(table, planes.size());
  PutU16(table, starts.size());
  for (const auto& [plane, firstBlock] : planes) {
    table.push_back(static_cast<std::uint8_t>(plane));
    PutU16(table, firstBlock);
  }
  for (const Metrics& metrics : classList) {
    for (int value : {metrics.Width, metrics.Height, metrics.Left, metrics.Top, metrics.Advance}) {
      table.push_back(static_cast<std::uint8_t>(value));
    }
  }
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (!sharedWith[i]) continue;
    PutClassNumber(table, classOf[i], entrySize);
    PutU24(table, bitmapOffsets[*sharedWith[i]]);
  }
  for (std::size_t start : starts) PutU16(table, glyphs[start].CodePoint & 0xFFFF);
  for (std::size_t offset : blockOffsets) PutU24(table, offset);
  table.insert(table.end(), directory.begin(), directory.end());
  table.insert(table.end(), data.begin(), data.end());
  return table;
}

}  // namespace

void CheckTableExtent(const TableExtent& extent) {
  const auto within = [](std::size_t value, std::size_t limit, const std::string& what) {
    if (value > limit) {
      throw TableTooLarge(what + " " + std::to_string(value) + ", more than the " + std::to_string(limit) +
                          " its field holds");
    }
  };
  within(extent.Classes, MaxTableCount, "classes:");
  within(extent.Aliases, MaxTableCount, "aliases:");
  within(extent.Blocks, MaxTableCount, "blocks:");
  // A glyph entry names a class, or an alias after the classes, in 1 or 2 bytes.
  if (extent.Classes + extent.Aliases != 0) {
    within(extent.Classes + extent.Aliases - 1, extent.EntrySize == 2 ? 0xFF : 0xFFFF, "class number");
  }
  within(extent.LargestOffset, MaxTableOffset, "offset");
}

std::vector<std::uint8_t> FontTable(const GlyphSet& set) {
  CheckSet(set);
  // The smaller of the tables with identical glyphs shared and without,
  // of those that the layout can address.
  std::optional<Bytes> smallest;
  std::optional<TableTooLarge> refusal;
  for (const bool share : {true, false}) {
    try {
      Bytes table = Encode(set, share);
      if (!smallest || table.size() < smallest->size()) smallest = std::move(table);
    } catch (const TableTooLarge& error) {
      refusal = error;
    }
  }
  if (!smallest) throw *refusal;
  return *smallest;
}
