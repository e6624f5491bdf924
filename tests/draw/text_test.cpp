// talvorin_text against a plain reference: fonts built here from glyph
// lists by the table layout's rules, drawn pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "talvorin_draw.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One glyph of a test font: its ink box is width by height pixels, placed left and top pixels from
// the pen and the line's top, and the pen then moves on by advance.
struct Glyph {
  std::uint32_t code;
  int width, height, left, top, advance;
  std::vector<bool> ink;  // row by row
  // The ink is stored row-major, so pixel (x, y) sits at y * width + x; callers keep x and y
  // inside the box.
  bool Lit(int x, int y) const { return ink[static_cast<std::size_t>(y * width + x)]; }
};

// A font as the reference sees it; Table turns it into the binary table that talvorin_text reads.
struct Font {
  int line_height, ascent;
  std::vector<Glyph> glyphs;  // in code-point order
  // Linear search by code point; nullptr means a missing character, which the reference draws as a
  // box.
  const Glyph *Find(std::uint32_t code) const {
    for (const Glyph &glyph : glyphs) {
      if (glyph.code == code) return &glyph;
    }
    return nullptr;
  }
};

// Appends the low size bytes of value, least significant first, so a negative metric cast to
// unsigned lands as its two's-complement byte.
void Put(Bytes &table, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) table.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The table of a font: metrics shared as classes, identical glyphs as
// aliases, blocks of at most block_size glyphs cut where code points are
// 256 or more apart and at each plane.
Bytes Table(const Font &font, std::size_t block_size) {
  // Distinct metric tuples in the order they first appear; a glyph's class number is its index
  // here.
  std::vector<std::vector<int>> classes;
  std::map<std::vector<int>, int> class_of;
  // A glyph's place in its block: delta is its code's distance from the glyph before it (0 for a
  // block's first), number its class, or -1 - k for the k-th alias.
  struct Entry {
    int delta, number;
  };
  std::vector<std::vector<Entry>> blocks;
  std::vector<std::uint32_t> first_codes;
  std::vector<Bytes> block_bitmaps;
  // Where a bitmap was first written: its block and its byte offset inside that block's bitmap
  // bytes.
  struct Stored {
    int block;
    std::size_t at;
  };
  // Keyed on metrics and ink together, so a later glyph with both equal can point at the earlier
  // bitmap.
  std::map<std::pair<std::vector<int>, std::vector<bool>>, Stored> stored;
  std::vector<std::pair<int, Stored>> aliases;  // class, bitmap
  std::uint32_t previous = 0;
  for (const Glyph &glyph : font.glyphs) {
    const std::vector<int> metrics = {glyph.width, glyph.height, glyph.left, glyph.top, glyph.advance};
    if (!class_of.count(metrics)) {
      class_of[metrics] = static_cast<int>(classes.size());
      classes.push_back(metrics);
    }
    // A new block starts at the first glyph, when the block is full, when the gap from the
    // previous code is 256 or more (a delta must fit one byte) and when the plane, code >> 16,
    // changes. For example, 0x3042 after 0xE9 opens a block, 0x3044 after 0x3042 does not.
    if (blocks.empty() || blocks.back().size() == block_size || glyph.code - previous >= 256 ||
        glyph.code >> 16 != previous >> 16) {
      blocks.emplace_back();
      block_bitmaps.emplace_back();
      first_codes.push_back(glyph.code);
      previous = glyph.code;
    }
    const int block = static_cast<int>(blocks.size()) - 1;
    const auto key = std::make_pair(metrics, glyph.ink);
    // Inkless glyphs are never made aliases, as they have no bitmap bytes to share; each is stored
    // with zero bytes.
    if (const auto found = stored.find(key); found != stored.end() && glyph.width * glyph.height > 0) {
      blocks.back().push_back({static_cast<int>(glyph.code - previous), -1 - static_cast<int>(aliases.size())});
      aliases.push_back({class_of[metrics], found->second});
    } else {
      // A bitmap is band by band, each band one byte per column with bit n for row band * 8 + n,
      // the same layout as the frame buffer's pages; rows past the height stay 0.
      stored[key] = {block, block_bitmaps.back().size()};
      blocks.back().push_back({static_cast<int>(glyph.code - previous), class_of[metrics]});
      for (int band = 0; band < (glyph.height + 7) / 8; ++band) {
        for (int x = 0; x < glyph.width; ++x) {
          unsigned char bits = 0;
          for (int bit = 0; bit < 8 && band * 8 + bit < glyph.height; ++bit) {
            if (glyph.Lit(x, band * 8 + bit)) bits = static_cast<unsigned char>(bits | 1 << bit);
          }
          block_bitmaps.back().push_back(bits);
        }
      }
    }
    // Updated for every glyph, not just a block's first, so the next delta and the gap test
    // measure from this glyph.
    previous = glyph.code;
  }
  const int classes_count = static_cast<int>(classes.size()), aliases_count = static_cast<int>(aliases.size());
  // Class and alias numbers share the entry's number field, aliases after classes; up to 256 of
  // them fit one byte (0 to 255), more need two, making an entry 3 bytes with the delta.
  const int entry = classes_count + aliases_count > 256 ? 3 : 2;
  // Blocks never span planes, and glyphs come in code order, so each plane is one run of blocks
  // starting at the recorded index.
  std::vector<std::pair<int, int>> planes;  // plane, first block
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (planes.empty() || planes.back().first != static_cast<int>(first_codes[i] >> 16)) {
      planes.push_back({static_cast<int>(first_codes[i] >> 16), static_cast<int>(i)});
    }
  }
  Bytes table;
  // The header: version 1, line height, ascent, entry size, then the counts of classes, aliases,
  // planes and blocks as 2 bytes each.
  Put(table, 1, 1);
  Put(table, static_cast<std::uint32_t>(font.line_height), 1);
  Put(table, static_cast<std::uint32_t>(font.ascent), 1);
  Put(table, static_cast<std::uint32_t>(entry), 1);
  Put(table, static_cast<std::uint32_t>(classes_count), 2);
  Put(table, static_cast<std::uint32_t>(aliases_count), 2);
  Put(table, static_cast<std::uint32_t>(planes.size()), 2);
  Put(table, static_cast<std::uint32_t>(blocks.size()), 2);
  // Each plane as 1 byte of plane number and 2 bytes of its first block's index.
  for (const auto &[plane, first] : planes) {
    Put(table, static_cast<std::uint32_t>(plane), 1);
    Put(table, static_cast<std::uint32_t>(first), 2);
  }
  // Five bytes a class: width, height, left, top and advance.
  for (const auto &metrics : classes) {
    for (const int value : metrics) Put(table, static_cast<std::uint32_t>(value), 1);
  }
  // The page directory: for each plane, each page from its first key's to
  // its last key's, the plane's first block whose key is in that page or
  // after it.
  Bytes directory;
  // The directory is written only for 32 or more blocks; with fewer there is none.
  if (blocks.size() >= 32) {
    // Block indices take 1 byte while there are under 256 blocks, 2 bytes otherwise;
    // ManyClassesFont in blocks of 1 has 300 blocks and needs 2.
    const int entry_size = blocks.size() < 256 ? 1 : 2;
    for (std::size_t p = 0; p < planes.size(); ++p) {
      const std::size_t first = static_cast<std::size_t>(planes[p].second);
      const std::size_t last = p + 1 < planes.size() ? static_cast<std::size_t>(planes[p + 1].second) : blocks.size();
      // A page is bits 8 to 15 of a code. For each page the search stops at the first block of the
      // plane whose first code's page is at or past it; the plane's last block bounds the loop, so
      // it never leaves the plane.
      for (std::uint32_t page = (first_codes[first] & 0xFFFF) >> 8; page <= (first_codes[last - 1] & 0xFFFF) >> 8;
           ++page) {
        std::size_t block = first;
        while ((first_codes[block] & 0xFFFF) >> 8 < page) ++block;
        Put(directory, static_cast<std::uint32_t>(block), entry_size);
      }
    }
  }
  // Block data offsets are known once the index is laid out.
  std::size_t data =
      table.size() + static_cast<std::size_t>((entry + 2) * aliases_count) + 5 * blocks.size() + directory.size();
  // Absolute offset of each block's data: its count byte, then its entries, then its bitmaps.
  std::vector<std::size_t> block_data;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    block_data.push_back(data);
    // With 2-byte entries, a block of 8 glyphs whose bitmaps take 40 bytes occupies 1 + 16 + 40 =
    // 57 bytes.
    data += 1 + blocks[i].size() * static_cast<std::size_t>(entry) + block_bitmaps[i].size();
  }
  // Each alias as entry - 1 bytes of class number and a 3-byte absolute offset of the shared
  // bitmap, found by skipping that block's count byte and entries.
  for (const auto &[number, where] : aliases) {
    Put(table, static_cast<std::uint32_t>(number), entry - 1);
    const std::size_t bitmaps = block_data[static_cast<std::size_t>(where.block)] + 1 +
                                blocks[static_cast<std::size_t>(where.block)].size() * entry;
    Put(table, static_cast<std::uint32_t>(bitmaps + where.at), 3);
  }
  // Only the low 16 bits of a block's first code are stored; the plane table supplies the rest.
  for (const std::uint32_t code : first_codes) Put(table, code & 0xFFFF, 2);
  for (const std::size_t offset : block_data) Put(table, static_cast<std::uint32_t>(offset), 3);
  table.insert(table.end(), directory.begin(), directory.end());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Checks the precomputed offsets against where each block really starts.
    EXPECT_EQ(table.size(), block_data[i]);
    Put(table, static_cast<std::uint32_t>(blocks[i].size()), 1);
    for (const Entry &glyph : blocks[i]) {
      Put(table, static_cast<std::uint32_t>(glyph.delta), 1);
      // Aliases are numbered from classes_count on: -1 - k becomes classes_count + k.
      Put(table, static_cast<std::uint32_t>(glyph.number < 0 ? classes_count - 1 - glyph.number : glyph.number),
          entry - 1);
    }
    table.insert(table.end(), block_bitmaps[i].begin(), block_bitmaps[i].end());
  }
  return table;
}

// Ink is lit with a chance of about two in three, so glyphs mix lit and dark pixels and two random
// glyphs almost never match.
Glyph RandomGlyph(std::uint32_t code, int width, int height, int left, int top, int advance, std::mt19937 &random) {
  Glyph glyph{code, width, height, left, top, advance, {}};
  for (int i = 0; i < width * height; ++i) glyph.ink.push_back(random() % 3 != 0);
  return glyph;
}

// Glyphs in three planes, with wide gaps, a glyph without ink, glyphs left
// of the pen, one taller than 8 rows and identical glyphs (aliases).
Font SmallFont() {
  std::mt19937 random(23);
  // Line height 12, so a missing character is max(12 / 2 + 1, 4) = 7 wide; ascent 9, so its box is
  // 9 rows tall.
  Font font{12, 9, {}};
  font.glyphs.push_back({' ', 0, 0, 0, 0, 3, {}});
  font.glyphs.push_back(RandomGlyph('A', 5, 7, 0, 2, 6, random));
  // B copies A's metrics and ink, so the table stores it as an alias of A's bitmap.
  font.glyphs.push_back(font.glyphs.back());
  font.glyphs.back().code = 'B';
  for (std::uint32_t code = 'C'; code <= 'Z'; ++code) {
    font.glyphs.push_back(RandomGlyph(code, 2 + int(code % 5), 3 + int(code % 7), -int(code % 2), 1 + int(code % 3),
                                      5 + int(code % 3), random));
  }
  // Two bands of 8 rows; 0xE9 - 'Z' is 143, so it joins Z's block unless that block is full.
  font.glyphs.push_back(RandomGlyph(0xE9, 4, 9, 0, 0, 5, random));
  // Far past 0xE9, so it opens a new block in plane 0.
  font.glyphs.push_back(RandomGlyph(0x3042, 11, 11, 0, 0, 12, random));
  font.glyphs.push_back(RandomGlyph(0x3044, 11, 10, 1, 1, 12, random));
  // Opens plane 1, with ink two pixels left of the pen.
  font.glyphs.push_back(RandomGlyph(0x1F600, 10, 12, -2, 0, 9, random));
  // The last code point of plane 16.
  font.glyphs.push_back(RandomGlyph(0x10FFFD, 3, 3, 0, 8, 4, random));
  return font;
}

// Enough metrics for 3-byte glyph entries.
Font ManyClassesFont() {
  // Each of the 300 glyphs gets different metrics, so there are more than 256 classes; codes 3
  // apart never cut a block, and in blocks of 8 there are 38 blocks, enough for the directory.
  std::mt19937 random(811);
  Font font{16, 13, {}};
  for (std::uint32_t i = 0; i < 300; ++i) {
    font.glyphs.push_back(RandomGlyph(0x4E00 + i * 3, 1 + int(i % 13), 1 + int(i / 13 % 16), int(i % 3) - 1,
                                      int(i / 13 % 16 == 0), 14, random));
  }
  return font;
}

struct Size {
  int width, height;
};

// Reads pixel (x, y) of a frame buffer: page y / 8, bit y % 8, one byte per column.
bool Pixel(const Bytes &frame, Size size, int x, int y) {
  return frame[std::size_t(y / 8 * size.width + x)] >> (y % 8) & 1;
}

// Coordinates are long long so a pen near INT_MAX plus a glyph offset does not overflow; pixels
// outside the frame are dropped.
void Paint(Bytes &frame, Size size, long long x, long long y, bool lit, talvorin_mode mode) {
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) return;
  unsigned char &byte = frame[std::size_t(y / 8 * size.width + x)];
  const auto bit = static_cast<unsigned char>(1 << (y % 8));
  const bool old = byte & bit;
  // Set ors the ink in, clear removes it, invert flips where lit, and copy writes the ink as it
  // is, dark pixels included.
  const bool now = mode == TALVORIN_SET      ? old || lit
                   : mode == TALVORIN_CLEAR  ? old && !lit
                   : mode == TALVORIN_INVERT ? old != lit
                                             : lit;
  byte = static_cast<unsigned char>(now ? byte | bit : byte & ~bit);
}

// What talvorin_text should draw for these characters, one pixel at a
// time: each glyph's ink, or a missing character's hollow box (half the
// line height wide and at least 4, one column apart from the next; as tall
// as the ascent and at least 3); copy clears each character's cell first.
// Returns the pen's x.
long long Reference(Bytes &frame, Size size, const Font &font, long long x, long long y,
                    const std::vector<std::uint32_t> &codes, talvorin_mode mode) {
  long long pen = x;
  // In copy mode the cell is cleared first, then ink is only added, so what the cell shows is
  // exactly the glyph.
  const talvorin_mode ink = mode == TALVORIN_COPY ? TALVORIN_SET : mode;
  for (const std::uint32_t code : codes) {
    // A newline puts the pen back at the starting x and moves down one line; it draws nothing.
    if (code == '\n') {
      pen = x;
      y += font.line_height;
      continue;
    }
    const Glyph *glyph = font.Find(code);
    // With line height 12 a missing character advances max(7, 4) = 7 pixels.
    const int advance = glyph ? glyph->advance : std::max(font.line_height / 2 + 1, 4);
    if (mode == TALVORIN_COPY) {
      for (int row = 0; row < font.line_height; ++row) {
        for (int column = 0; column < advance; ++column)
          Paint(frame, size, pen + column, y + row, false, TALVORIN_COPY);
      }
    }
    if (glyph) {
      for (int row = 0; row < glyph->height; ++row) {
        for (int column = 0; column < glyph->width; ++column) {
          Paint(frame, size, pen + glyph->left + column, y + glyph->top + row, glyph->Lit(column, row), ink);
        }
      }
    } else {
      // The box is advance - 1 columns wide, leaving one dark column before the next character;
      // only its outline is lit, and its inside is painted dark, which draws nothing outside copy.
      const int height = std::max(font.ascent, 3);
      for (int row = 0; row < height; ++row) {
        for (int column = 0; column < advance - 1; ++column) {
          const bool edge = row == 0 || row == height - 1 || column == 0 || column == advance - 2;
          Paint(frame, size, pen + column, y + row, edge, ink);
        }
      }
    }
    // The pen may pass INT_MAX here; Compare clamps it before comparing with talvorin_text's int
    // result.
    pen += advance;
  }
  return pen;
}

// Encodes code points as UTF-8, one to four bytes by range, for the string handed to
// talvorin_text.
std::string Utf8(const std::vector<std::uint32_t> &codes) {
  std::string text;
  for (const std::uint32_t code : codes) {
    if (code < 0x80) {
      text += char(code);
    } else if (code < 0x800) {
      text += {char(0xC0 | code >> 6), char(0x80 | (code & 0x3F))};
    } else if (code < 0x10000) {
      text += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
    } else {
      text += {char(0xF0 | code >> 18), char(0x80 | (code >> 12 & 0x3F)), char(0x80 | (code >> 6 & 0x3F)),
               char(0x80 | (code & 0x3F))};
    }
  }
  return text;
}

// The string on the heap in exactly its size with its NUL, so that the
// sanitizer build sees any read past it.
std::unique_ptr<char[]> Exact(const std::string &text) {
  // The extra byte holds the terminating NUL that talvorin_text reads to find the end.
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::copy(text.begin(), text.end(), copy.get());
  copy[text.size()] = 0;
  return copy;
}

const char *ModeName(talvorin_mode mode) {
  return mode == TALVORIN_SET ? "set" : mode == TALVORIN_CLEAR ? "clear" : mode == TALVORIN_INVERT ? "invert" : "copy";
}

// Draws the characters with talvorin_text and with the reference on the
// same random frame; "" when both agree, frame and pen alike.
std::string Compare(const Font &font, const Bytes &table, Size size, int x, int y,
                    const std::vector<std::uint32_t> &codes, const std::string &text, talvorin_mode mode) {
  // The seed comes from the position, so each position starts from its own background and a
  // failure repeats.
  std::mt19937 random(static_cast<unsigned>(x) * 31u + static_cast<unsigned>(y));
  Bytes expected(std::size_t(size.width * ((size.height + 7) / 8)));
  for (auto &byte : expected) byte = static_cast<unsigned char>(random());
  Bytes actual = expected;
  const long long pen = Reference(expected, size, font, x, y, codes, mode);
  // The table is copied to a heap block of exactly its size, so a read past its end is seen as
  // well.
  const auto exact_table = std::make_unique<unsigned char[]>(table.size());
  std::copy(table.begin(), table.end(), exact_table.get());
  const int returned = talvorin_text(actual.data(), unsigned(size.width), unsigned(size.height), exact_table.get(), x,
                                     y, Exact(text).get(), mode);
  const std::string where = std::string(ModeName(mode)) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  // talvorin_text is expected to saturate its returned pen to plus or minus INT_MAX.
  if (std::clamp<long long>(pen, -INT_MAX, INT_MAX) != returned) {
    return where + ": pen " + std::to_string(returned) + ", not " + std::to_string(pen);
  }
  for (int row = 0; row < size.height; ++row) {
    for (int column = 0; column < size.width; ++column) {
      if (Pixel(expected, size, column, row) != Pixel(actual, size, column, row)) {
        return where + ": pixel (" + std::to_string(column) + ", " + std::to_string(row) + ") should be " +
               (Pixel(expected, size, column, row) ? "lit" : "dark");
      }
    }
  }
  // Every pixel agrees yet the buffers differ: only padding bits below the last row can account
  // for it.
  return expected == actual ? "" : where + ": bits below the frame's last row changed";
}

// Every glyph, missing characters (between glyphs, below the first, past
// the last, in planes without glyphs) and a second line.
std::vector<std::uint32_t> EveryCase(const Font &font) {
  std::vector<std::uint32_t> codes;
  for (const Glyph &glyph : font.glyphs) codes.push_back(glyph.code);
  // Each is inserted at the middle of the list as it then stands. 0x1F lies below the first glyph,
  // 0x21 between space and A, 0x3043 between two glyphs of one block, 0xFFFF and 0x10000 at the
  // edge of plane 0, 0x20000 in a plane without glyphs, 0x10FFFF past the last glyph.
  for (const std::uint32_t missing :
       {0x21u, 0x1Fu, 0x3043u, 0x3045u, 0xFFFFu, 0x10000u, 0x1F5FFu, 0x20000u, 0x10FFFFu}) {
    codes.insert(codes.begin() + long(codes.size() / 2), missing);
  }
  codes.insert(codes.begin() + long(codes.size() / 3), '\n');
  return codes;
}

// Extremes of int, positions left of and above the frame, inside it, across its far edge and near
// INT_MAX, where the pen can run past the end of int.
std::vector<int> Positions(int frame_size) {
  return {INT_MIN, -INT_MAX,       -300,           -17,        -5,           -1,     0, 3,
          7,       frame_size - 9, frame_size - 1, frame_size, INT_MAX - 20, INT_MAX};
}

TEST(Text, MatchesThePlainReferenceAtEveryPositionAndMode) {
  // SmallFont has 32 glyphs, so blocks of 1 give 32 blocks and a directory; blocks of 8 or 255
  // give too few for one. 255 is the most a block's count byte holds.
  for (const auto &[font, block_size] :
       {std::pair{SmallFont(), 8u}, std::pair{SmallFont(), 1u}, std::pair{SmallFont(), 255u},
        std::pair{ManyClassesFont(), 8u}, std::pair{ManyClassesFont(), 1u}}) {
    const Bytes table = Table(font, block_size);
    // The fourth header byte is the entry size: only the 300-glyph font needs 3.
    ASSERT_EQ(table[3], font.glyphs.size() == 300 ? 3 : 2);
    const std::vector<std::uint32_t> codes = EveryCase(font);
    for (const Size size : {Size{128, 64}, Size{96, 16}, Size{21, 13}}) {
      for (const talvorin_mode mode : {TALVORIN_SET, TALVORIN_CLEAR, TALVORIN_INVERT, TALVORIN_COPY}) {
        for (const int y : Positions(size.height)) {
          for (const int x : Positions(size.width)) {
            const std::string difference = Compare(font, table, size, x, y, codes, Utf8(codes), mode);
            ASSERT_EQ(difference, "") << "blocks of " << block_size << ", " << size.width << " x " << size.height;
          }
        }
      }
    }
  }
}

TEST(Text, WidthIsThePenTravelOfTheWidestLine) {
  const Font font = SmallFont();
  const Bytes table = Table(font, 8);
  struct Case {
    std::string text;
    unsigned int width;
  };
  // A 6, B 6, C 6, D 7, space 3, U+3042 12, missing 7.
  const Case cases[] = {{"", 0},         {"A", 6},    {"AB C", 21},          {"A\nBCD", 19},
                        {"ABCD\nA", 25}, {"\n\n", 0}, {"\xE3\x81\x82!", 19}, {"\xFF", 7}};
  for (const Case &test : cases) {
    EXPECT_EQ(talvorin_text_width(table.data(), test.text.c_str()), test.width) << test.text;
    Bytes frame(128 * 8);
    // Only single-line texts are drawn here, as a newline sends the pen back to its start.
    if (test.text.find('\n') == std::string::npos) {
      EXPECT_EQ(talvorin_text(frame.data(), 128, 64, table.data(), 10, 0, test.text.c_str(), TALVORIN_SET),
                10 + int(test.width));
    }
  }
}

TEST(Text, ATableOfAnotherVersionDrawsNothing) {
  Bytes table = Table(SmallFont(), 8);
  table[0] = 2;
  Bytes frame(128 * 8, 0x5A);
  EXPECT_EQ(talvorin_text(frame.data(), 128, 64, table.data(), 7, 3, "ABC", TALVORIN_COPY), 7);
  EXPECT_EQ(frame, Bytes(128 * 8, 0x5A));
  EXPECT_EQ(talvorin_text_width(table.data(), "ABC"), 0u);
}

// A table whose glyph has ink below its height (a 1 x 1 glyph in row 7 of
// its line box, with every bit of its band lit) changes no pixel below the
// frame, in the frame buffer's last page or past it.
TEST(Text, InkBelowAGlyphsHeightStaysInsideTheFrame) {
  // One 1 x 1 glyph in row 7, so its band holds only bit 0.
  Bytes table = Table(Font{8, 7, {Glyph{'A', 1, 1, 0, 7, 2, {true}}}}, 8);
  // The glyph's bitmap is the table's last byte.
  ASSERT_EQ(table.back(), 0x01);
  // Lighting bits 1 to 7 puts ink in rows below the glyph's height, which must never reach the
  // frame.
  table.back() = 0xFF;
  for (const Size size : {Size{3, 8}, Size{3, 13}, Size{3, 16}}) {
    const int pages = (size.height + 7) / 8;
    for (int y = -9; y <= size.height; ++y) {
      for (const talvorin_mode mode : {TALVORIN_SET, TALVORIN_CLEAR, TALVORIN_INVERT, TALVORIN_COPY}) {
        // One page more than the frame needs, so writes past the frame buffer's end land where
        // they can be checked.
        Bytes frame(std::size_t((pages + 1) * size.width), 0x5A);
        const Bytes before = frame;
        talvorin_text(frame.data(), unsigned(size.width), unsigned(size.height), table.data(), 1, y, "A", mode);
        // From the frame's height to the end of the extra page: padding rows of the last page and
        // the whole extra page.
        for (int row = size.height; row < (pages + 1) * 8; ++row) {
          for (int x = 0; x < size.width; ++x) {
            ASSERT_EQ(Pixel(frame, size, x, row), Pixel(before, size, x, row))
                << size.width << " x " << size.height << ", y " << y << ", " << ModeName(mode) << ", row " << row;
          }
        }
      }
    }
  }
}

// Python's decode("utf-8", "replace"): the code points, one U+FFFD for each
// maximal invalid subpart.
std::vector<std::uint32_t> PythonDecoded(const std::string &bytes) {
  // The bytes go to Python as hex, so no byte of the string has to be quoted in the shell command.
  std::string hex;
  for (const unsigned char byte : bytes) {
    static const char digits[] = "0123456789abcdef";
    hex += {digits[byte >> 4], digits[byte & 15]};
  }
  const std::string command =
      "/usr/bin/python3 -c \"import sys; print(' '.join(str(ord(c)) for c in "
      "bytes.fromhex(sys.argv[1]).decode('utf-8', 'replace')))\" '" +
      hex + "'";
  // pclose closes the pipe; if popen fails the list stays empty and the count check below fails.
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::uint32_t> codes;
  unsigned long code = 0;
  while (pipe && std::fscanf(pipe.get(), "%lu", &code) == 1) codes.push_back(std::uint32_t(code));
  return codes;
}

TEST(Text, DecodesUtf8AsPythonReplacesItsFaults) {
  const Font font = SmallFont();
  const Bytes table = Table(font, 8);
  struct Case {
    const char *name;
    std::string bytes;
    // Each U+FFFD is missing from the font, so the reference draws a box for it.
    std::size_t characters;  // as Python counts them, to check the reference
  };
  const Case cases[] = {
      {"one byte", "AZ", 2},
      {"two bytes", "\xC3\xA9", 1},
      {"three bytes", "\xE3\x81\x82\xE3\x81\x84", 2},
      {"four bytes", "\xF0\x9F\x98\x80", 1},
      {"the last code point of the last plane", "\xF4\x8F\xBF\xBD", 1},
      {"a lone continuation byte",
       "A\x80"
       "B",
       3},
      {"continuation bytes in a row", "\x80\xBF\x80", 3},
      {"overlong, two bytes", "\xC0\x80\xC1\xBF", 4},
      {"overlong, three bytes", "\xE0\x80\x80\xE0\x9F\xBF", 6},
      {"overlong, four bytes", "\xF0\x80\x80\x80\xF0\x8F\xBF\xBF", 8},
      {"surrogates", "\xED\xA0\x80\xED\xBF\xBF", 6},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF5\x80\x80\x80", 8},
      {"bytes that never start a character", "\xF8\x88\x80\x80\x80\xFC\xFE\xFF", 8},
      {"cut short by another character",
       "\xE3\x81"
       "A\xF0\x9F\x98"
       "B\xC3"
       "C",
       6},
      {"a start byte after a start byte", "\xE3\xE3\x81\x82", 2},
      {"cut short after the first byte of four",
       "\xF0\x9F"
       "A",
       2},
      {"the string ends two bytes into three", "A\xE3\x81", 2},
      {"the string ends three bytes into four", "\xF0\x9F\x98", 1},
      {"the string ends after a start byte", "\xC3", 1},
      {"the string ends after F4", "\xF4", 1},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    const std::vector<std::uint32_t> decoded = PythonDecoded(test.bytes);
    // The expected count proves Python's decoding, so the check below tests talvorin_text against
    // it; for example E3 81 then A gives U+FFFD and A, two characters.
    ASSERT_EQ(decoded.size(), test.characters) << "python3's decoding";
    for (const talvorin_mode mode : {TALVORIN_SET, TALVORIN_INVERT}) {
      // The reference draws Python's code points while talvorin_text gets the raw bytes, so any
      // difference in decoding shows as a pixel or pen difference.
      EXPECT_EQ(Compare(font, table, {128, 32}, 1, 2, decoded, test.bytes, mode), "");
    }
  }
}

}  // namespace
