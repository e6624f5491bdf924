/*
 * Converts each fixture BMP, written by an outside tool, with /DEC, once plain and once with /REV,
 * and checks every pixel of the output against the PBM made from the same picture. The output
 * starts with width and height as little-endian 16-bit values, followed by bands of eight rows,
 * one byte per column, with the band's top row in bit 0. Each run gets a fresh folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/conversion.h"
#include "tests/support/pbm.h"
#include "tests/support/run_program.h"

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(TALVORIN_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class FixtureTest : public testing::TestWithParam<const char*> {};

TEST_P(FixtureTest, EveryPixelAsTheWritingToolReadsIt) {
  const std::string name = GetParam();
  const Pbm expected = ParsePbm(ReadFixture(name + ".pbm"));
  ASSERT_EQ(expected.Width, 37);
  for (const bool reverse : {false, true}) {
    const TempFolder folder;
    folder.Write("pic.bmp", ReadFixture(name + ".bmp"));
    std::vector<std::string> arguments{"pic.bmp", "/DEC"};
    if (reverse) arguments.push_back("/REV");
    const RunResult run = RunTalvorin(arguments, folder.Path());
    ASSERT_EQ(run.ExitStatus, 0) << run.Output;
    const std::vector<std::uint8_t> stream = ValuesOf(folder.Read("pic.c").value_or(""));
    // Rounds up, so a height of 9 gives 2 bands.
    const int bands = (expected.Height + 7) / 8;
    // Four size bytes, then one byte per column per band: 37 wide and 2 bands makes 4 + 74 = 78
    // values.
    ASSERT_EQ(stream.size(), 4u + static_cast<std::size_t>(expected.Width * bands));
    EXPECT_EQ(stream[0] | stream[1] << 8, expected.Width);
    EXPECT_EQ(stream[2] | stream[3] << 8, expected.Height);
    for (int y = 0; y < bands * 8; ++y) {
      for (int x = 0; x < expected.Width; ++x) {
        const bool set = (stream[4 + (y / 8) * expected.Width + x] >> (y % 8)) & 1;
        // Padding rows past the height must stay clear even under /REV, which flips only the real
        // rows.
        const bool wanted = y < expected.Height && expected.Black(x, y) != reverse;
        EXPECT_EQ(set, wanted) << name << (reverse ? " /REV" : "") << " pixel " << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, FixtureTest,
                         testing::Values("imagemagick_v4", "imagemagick_bmp3", "netpbm_os2", "netpbm_windows",
                                         "pillow"));

}  // namespace
