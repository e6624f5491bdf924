#include "tests/support/conversion.h"

#include <regex>

#include "convert/internal/black_block.h"
#include "convert/internal/writer_to_text.h"
#include "convert/monomap.h"
#include "convert/writer.h"
#include "runtime/bitmap.h"

TBitmap LoadedBitmap(const BmpLayout& layout) {
  TBitmap bitmap;
  LoadBitmapFromBytes(bitmap, MakeBmp(layout));
  return bitmap;
}

bool IsBlackPixel(const TBitmap& bitmap, int x, int y) {
  return (BlackBlock(bitmap, x / 8 * 8, y / 8 * 8)[x % 8] >> (y % 8)) & 1;
}

std::string WrittenText(const TBitmap& bitmap) {
  std::string text;
  ResetWriter(text);
  WriteMonoMap(bitmap);
  FinishOutput();
  return text;
}

std::vector<std::uint8_t> ValuesOf(const std::string& text) {
  std::vector<std::uint8_t> values;
  const std::regex value("0x([0-9A-F]{2})|([0-9]+)");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), value); it != std::sregex_iterator(); ++it) {
    const auto& match = *it;
    values.push_back(static_cast<std::uint8_t>(match[1].matched ? std::stoi(match[1].str(), nullptr, 16)
                                                                : std::stoi(match[2].str())));
  }
  return values;
}
