/*
 * Tests EncodeAnimation, which packs same-sized frames of page bytes, each with its own duration,
 * into one byte table. Sizes, counts and durations that no table can hold are refused with
 * std::invalid_argument. The header is read back at fixed offsets, and bits below the last row
 * must not change the output.
 */
#include "prepare/animation_encoder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Each frame holds one byte per column for each band of eight rows, so 5 x 13 gives 5 * 2 = 10
// zero bytes.
std::vector<AnimationFrame> Blank(std::size_t width, std::size_t height, std::size_t count, unsigned duration = 100) {
  return std::vector<AnimationFrame>(count, {std::vector<std::uint8_t>(width * ((height + 7) / 8)), duration});
}

// Reads a 16-bit little-endian field.
unsigned U16(const std::vector<std::uint8_t>& table, std::size_t at) { return table[at] | table[at + 1] << 8; }

TEST(AnimationEncoder, RefusesWhatNoTableCanHold) {
  struct Case {
    const char* what;
    std::size_t width, height;
    std::vector<AnimationFrame> frames;
  };
  std::vector<AnimationFrame> short_frame = Blank(8, 8, 2);
  // The second frame is now one byte shorter than the first.
  short_frame[1].Pages.pop_back();
  const Case cases[] = {
      {"no width", 0, 8, Blank(1, 8, 1)},
      {"too wide", 321, 8, Blank(321, 8, 1)},
      {"no height", 8, 0, {{{}, 100}}},
      {"too tall", 8, 241, Blank(8, 241, 1)},
      {"no frames", 8, 8, {}},
      {"too many frames", 1, 1, Blank(1, 1, 65536)},
      {"a frame of the wrong size", 8, 8, short_frame},
      {"too long a duration", 8, 8, Blank(8, 8, 1, 65536)},
  };
  for (const Case& test : cases) {
    EXPECT_THROW(EncodeAnimation(test.width, test.height, test.frames), std::invalid_argument) << test.what;
  }
  // The largest accepted values sit one below the refused ones: 320 x 240, a duration of 65535 and
  // 65535 frames.
  EXPECT_NO_THROW(EncodeAnimation(320, 240, Blank(320, 240, 1, 65535)));
  EXPECT_NO_THROW(EncodeAnimation(1, 1, Blank(1, 1, 65535)));
}

TEST(AnimationEncoder, HeaderHoldsSizeFramesAndTheCommonestDuration) {
  std::vector<AnimationFrame> frames = Blank(300, 13, 3, 40);
  frames[1].DurationMs = 250;
  const std::vector<std::uint8_t> table = EncodeAnimation(300, 13, frames);
  EXPECT_EQ(table[0], 1);
  EXPECT_EQ(U16(table, 1), 300u);
  EXPECT_EQ(U16(table, 3), 13u);
  EXPECT_EQ(U16(table, 5), 3u);
  // Two of the three frames last 40, so 40 is written and not 250.
  EXPECT_EQ(U16(table, 7), 40u);
}

// Bits below the last row are no pixels: frames that differ only there
// make the same table.
TEST(AnimationEncoder, IgnoresBitsBelowTheLastRow) {
  std::vector<AnimationFrame> clean = Blank(5, 13, 2), padded = clean;
  for (std::size_t column = 0; column < 5; ++column) {
    // Byte 5 + column is in the second band, and with 13 rows only its bits 0 to 4 are pixels;
    // 0x15, 0xF5 and 0xE0 differ only in bits 5 to 7.
    clean[1].Pages[5 + column] = 0x15;
    padded[1].Pages[5 + column] = 0xF5;
    padded[0].Pages[5 + column] = 0xE0;
  }
  EXPECT_EQ(EncodeAnimation(5, 13, clean), EncodeAnimation(5, 13, padded));
}

}  // namespace
