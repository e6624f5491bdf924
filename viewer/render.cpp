#include "viewer/render.h"

#include <vector>

namespace {

bool IsSet(const MonoImage& image, std::size_t x, std::size_t y) {
  return x < image.Width && y < image.Height && PixelIsSet(image, x, y);
}

// One line of characters for each pair of rows: upper, lower, both or none.
std::vector<std::string> HalfBlockLines(const MonoImage& image, const char* const (&cells)[4]) {
  std::vector<std::string> lines;
  for (std::size_t y = 0; y < image.Height; y += 2) {
    std::string& line = lines.emplace_back();
    for (std::size_t x = 0; x < image.Width; ++x) {
      line += cells[(IsSet(image, x, y) ? 1 : 0) + (IsSet(image, x, y + 1) ? 2 : 0)];
    }
  }
  return lines;
}

// Braille dots 1-3 and 7 are the left column from the top, 4-6 and 8 the
// right one; dot n is bit n - 1 above U+2800.
constexpr unsigned BrailleDot[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

std::string Utf8(unsigned codePoint) {
  // Three bytes: the braille block lies in U+0800..U+FFFF.
  return {static_cast<char>(0xE0 | codePoint >> 12), static_cast<char>(0x80 | (codePoint >> 6 & 0x3F)),
          static_cast<char>(0x80 | (codePoint & 0x3F))};
}

std::vector<std::string> BrailleLines(const MonoImage& image) {
  std::vector<std::string> lines;
  for (std::size_t y = 0; y < image.Height; y += 4) {
    std::string& line = lines.emplace_back();
    for (std::size_t x = 0; x < image.Width; x += 2) {
      unsigned dots = 0;
      for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 2; ++column) {
          if (IsSet(image, x + column, y + row)) dots |= BrailleDot[row][column];
        }
      }
      // An empty cell as a space, which every font has.
      line += dots == 0 ? std::string(" ") : Utf8(0x2800 + dots);
    }
  }
  return lines;
}

struct TFrame {
  const char *TopLeft, *TopRight, *BottomLeft, *BottomRight, *Across, *Down;
};
constexpr TFrame BoxFrame{"\u250C", "\u2510", "\u2514", "\u2518", "\u2500", "\u2502"};
constexpr TFrame AsciiFrame{"+", "+", "+", "+", "-", "|"};

std::string Repeated(const char* text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

std::string SizeLine(const MonoImage& image, const PictureLayout& layout, std::size_t columns) {
  std::string line = std::to_string(image.Width) + " x " + std::to_string(image.Height) + " pixels";
  if (layout.Scale > 1) {
    line += ", shown at 1/" + std::to_string(layout.Scale) + " size to fit " + std::to_string(columns) + " columns";
  }
  return line + "\n";
}

}  // namespace

std::string TerminalText(const MonoImage& image, const PictureLayout& layout, std::size_t columns) {
  static constexpr const char* HalfBlocks[4] = {" ", "\u2580", "\u2584", "\u2588"};
  static constexpr const char* AsciiHalves[4] = {" ", "\"", ".", ":"};
  const MonoImage shown = layout.Scale > 1 ? Shrunk(image, layout.Scale) : image;
  std::size_t width = shown.Width;
  std::vector<std::string> lines;
  switch (layout.Cells) {
    case CellShape::HalfBlock:
      lines = HalfBlockLines(shown, HalfBlocks);
      break;
    case CellShape::Ascii:
      lines = HalfBlockLines(shown, AsciiHalves);
      break;
    case CellShape::Braille:
      lines = BrailleLines(shown);
      width = (width + 1) / 2;
      break;
  }
  const TFrame& frame = layout.Cells == CellShape::Ascii ? AsciiFrame : BoxFrame;
  const std::string across = Repeated(frame.Across, width);
  std::string text = SizeLine(image, layout, columns);
  text += std::string(frame.TopLeft) + across + frame.TopRight + "\n";
  for (const std::string& line : lines) text += frame.Down + line + frame.Down + "\n";
  text += std::string(frame.BottomLeft) + across + frame.BottomRight + "\n";
  return text;
}

std::string PbmBytes(const MonoImage& image) {
  std::string bytes = "P4\n" + std::to_string(image.Width) + " " + std::to_string(image.Height) + "\n";
  const std::size_t rowBytes = (image.Width + 7) / 8;
  for (std::size_t y = 0; y < image.Height; ++y) {
    std::string row(rowBytes, '\0');
    for (std::size_t x = 0; x < image.Width; ++x) {
      if (PixelIsSet(image, x, y)) row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> (x % 8));
    }
    bytes += row;
  }
  return bytes;
}
