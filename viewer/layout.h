#pragma once
#include <cstddef>
#include <optional>

// The columns a picture is fitted to: the terminal's width when standard
// output is a terminal that tells it; otherwise COLUMNS when that is a
// positive number; otherwise 80.
std::size_t ColumnsToFit(std::optional<std::size_t> terminalColumns, const char* columnsVariable);

// What a character of the picture shows.
enum class CellShape {
  HalfBlock,  // 1 x 2 pixels: "▀", "▄", "█"
  Braille,    // 2 x 4 pixels, one dot each
  Ascii,      // 1 x 2 pixels in plain ASCII, for a console that is not UTF-8
};

struct PictureLayout {
  CellShape Cells;
  // 1, or the factor the picture is shrunk by to fit.
  std::size_t Scale;
};

// How an image of that width is drawn within a frame in that many columns:
// half blocks where they fit, else braille, else braille shrunk; in ASCII
// (no UTF-8) half-block cells, shrunk when too wide. Full size keeps the
// half blocks (or their ASCII) whatever the width.
PictureLayout FitLayout(std::size_t imageWidth, std::size_t columns, bool utf8, bool fullSize);
