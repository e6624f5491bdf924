#include <gtest/gtest.h>

#include "viewer/layout.h"
#include "viewer/mono_image.h"
#include "viewer/render.h"

namespace {

TEST(ColumnsToFitTest, TerminalThenColumnsThenEighty) {
  struct Case {
    std::optional<std::size_t> terminal;
    const char* columns;
    std::size_t fitted;
  };
  const Case cases[] = {
      {120, "200", 120},        {std::nullopt, "200", 200},
      {0, "200", 200},          {std::nullopt, nullptr, 80},
      {std::nullopt, "", 80},   {std::nullopt, "0", 80},
      {std::nullopt, "-5", 80}, {std::nullopt, "12x", 80},
      {std::nullopt, "7", 7},   {std::nullopt, "99999999999999999999999", 100000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnsToFit(c.terminal, c.columns), c.fitted) << (c.columns ? c.columns : "unset");
  }
}

TEST(FitLayoutTest, HalfBlocksThenBrailleThenShrunk) {
  struct Case {
    std::size_t width, columns;
    bool utf8, fullSize;
    CellShape cells;
    std::size_t scale;
  };
  const Case cases[] = {
      // Two columns go to the frame.
      {78, 80, true, false, CellShape::HalfBlock, 1},
      {79, 80, true, false, CellShape::Braille, 1},
      {156, 80, true, false, CellShape::Braille, 1},
      {157, 80, true, false, CellShape::Braille, 2},
      {320, 80, true, false, CellShape::Braille, 3},
      {320, 80, true, true, CellShape::HalfBlock, 1},
      {128, 200, true, false, CellShape::HalfBlock, 1},
      {0, 80, true, false, CellShape::HalfBlock, 1},
      // No room at all still draws a column of the picture.
      {5, 1, true, false, CellShape::Braille, 3},
      {78, 80, false, false, CellShape::Ascii, 1},
      {79, 80, false, false, CellShape::Ascii, 2},
      {320, 80, false, false, CellShape::Ascii, 5},
      {320, 80, false, true, CellShape::Ascii, 1},
  };
  for (const Case& c : cases) {
    const PictureLayout layout = FitLayout(c.width, c.columns, c.utf8, c.fullSize);
    EXPECT_EQ(layout.Cells, c.cells) << c.width << " in " << c.columns;
    EXPECT_EQ(layout.Scale, c.scale) << c.width << " in " << c.columns;
  }
}

// Pixels from rows of '#' and '.'.
MonoImage Drawn(const std::vector<std::string>& rows) {
  MonoImage image;
  image.Width = rows.empty() ? 0 : rows[0].size();
  image.Height = rows.size();
  image.Bands.assign(image.Width * ((image.Height + 7) / 8), 0);
  for (std::size_t y = 0; y < image.Height; ++y) {
    for (std::size_t x = 0; x < image.Width; ++x) {
      if (rows[y][x] == '#') image.Bands[y / 8 * image.Width + x] |= static_cast<std::uint8_t>(1 << (y % 8));
    }
  }
  return image;
}

// 4 x 5: the columns show upper only, lower only, both and neither in the
// first pair of rows; the last line has only an upper row.
const MonoImage Sample = Drawn({
    "#.#.",
    ".##.",
    "...#",
    "....",
    "#..#",
});

struct RenderCase {
  const char* name;
  MonoImage image;
  PictureLayout layout;
  std::string text;
};
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class TerminalTextTest : public testing::TestWithParam<RenderCase> {};

TEST_P(TerminalTextTest, DrawsThePictureInAFrame) {
  EXPECT_EQ(TerminalText(GetParam().image, GetParam().layout, 30), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalTextTest,
                         testing::Values(RenderCase{"HalfBlocks",
                                                    Sample,
                                                    {CellShape::HalfBlock, 1},
                                                    "4 x 5 pixels\n"
                                                    "┌────┐\n"
                                                    "│▀▄█ │\n"
                                                    "│   ▀│\n"
                                                    "│▀  ▀│\n"
                                                    "└────┘\n"},
                                         RenderCase{"Ascii",
                                                    Sample,
                                                    {CellShape::Ascii, 1},
                                                    "4 x 5 pixels\n"
                                                    "+----+\n"
                                                    "|\".: |\n"
                                                    "|   \"|\n"
                                                    "|\"  \"|\n"
                                                    "+----+\n"},
                                         // Dots 1 and 5 (0x11), then 1, 2 and 6 (0x23); below, dots 1 and 4.
                                         RenderCase{"Braille",
                                                    Sample,
                                                    {CellShape::Braille, 1},
                                                    "4 x 5 pixels\n"
                                                    "┌──┐\n"
                                                    "│\u2811\u2823│\n"
                                                    "│\u2801\u2808│\n"
                                                    "└──┘\n"},
                                         // Each 2 x 2 square is lit when any of its pixels is: 2 x 3.
                                         RenderCase{"Shrunk",
                                                    Sample,
                                                    {CellShape::HalfBlock, 2},
                                                    "4 x 5 pixels, shown at 1/2 size to fit 30 columns\n"
                                                    "┌──┐\n"
                                                    "│▀█│\n"
                                                    "│▀▀│\n"
                                                    "└──┘\n"},
                                         RenderCase{"Empty",
                                                    MonoImage{0, 0, {}},
                                                    {CellShape::HalfBlock, 1},
                                                    "0 x 0 pixels\n"
                                                    "┌┐\n"
                                                    "└┘\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderTest, PbmRowsArePaddedToWholeBytes) {
  // 9 x 2: column 0 set in row 0, column 8 in row 1.
  const MonoImage image = Drawn({"#........", "........#"});
  EXPECT_EQ(PbmBytes(image), std::string("P4\n9 2\n\x80\x00\x00\x80", 11));
}

}  // namespace
