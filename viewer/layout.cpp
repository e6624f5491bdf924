#include "viewer/layout.h"

#include <algorithm>

namespace {

constexpr std::size_t DefaultColumns = 80;
// Far wider than any terminal: keeps the arithmetic small.
constexpr std::size_t MaxColumns = 100000;
// The frame takes a column on either side.
constexpr std::size_t FrameColumns = 2;

std::size_t CeilDiv(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

}  // namespace

std::size_t ColumnsToFit(std::optional<std::size_t> terminalColumns, const char* columnsVariable) {
  if (terminalColumns && *terminalColumns > 0) return std::min(*terminalColumns, MaxColumns);
  if (columnsVariable == nullptr || *columnsVariable == '\0') return DefaultColumns;
  std::size_t columns = 0;
  for (const char* c = columnsVariable; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return DefaultColumns;
    columns = std::min(columns * 10 + static_cast<std::size_t>(*c - '0'), MaxColumns);
  }
  return columns > 0 ? columns : DefaultColumns;
}

PictureLayout FitLayout(std::size_t imageWidth, std::size_t columns, bool utf8, bool fullSize) {
  const std::size_t room = columns > FrameColumns ? columns - FrameColumns : 1;
  const CellShape halfBlocks = utf8 ? CellShape::HalfBlock : CellShape::Ascii;
  if (fullSize || imageWidth <= room) return {halfBlocks, 1};
  if (!utf8) return {CellShape::Ascii, CeilDiv(imageWidth, room)};
  // Braille cells are two pixels wide.
  return {CellShape::Braille, CeilDiv(imageWidth, 2 * room)};
}
