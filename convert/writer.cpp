#include "convert/writer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/internal/writer_to_text.h"
#include "convert/mmp_layout.h"
#include "convert/settings.h"

TTextFile OutputFile;
std::int32_t LineByteCount = 0;
std::int32_t LineNumber = 1;
std::int32_t TotalByteCount = 0;

namespace {

// The text of a value with its comma, "0xA5," or "165,", padded so that it
// is copied as one word.
struct TValueText {
  char Chars[8];
  std::size_t Length;
};
using TValueTexts = std::array<TValueText, 256>;

constexpr TValueTexts HexTexts() {
  constexpr char Digits[] = "0123456789ABCDEF";
  TValueTexts texts{};
  for (unsigned value = 0; value < 256; ++value) {
    texts[value] = {{'0', 'x', Digits[value >> 4], Digits[value & 15], ','}, 5};
  }
  return texts;
}

constexpr TValueTexts DecimalTexts() {
  TValueTexts texts{};
  for (unsigned value = 0; value < 256; ++value) {
    TValueText& text = texts[value];
    if (value >= 100) text.Chars[text.Length++] = static_cast<char>('0' + value / 100);
    if (value >= 10) text.Chars[text.Length++] = static_cast<char>('0' + value / 10 % 10);
    text.Chars[text.Length++] = static_cast<char>('0' + value % 10);
    text.Chars[text.Length++] = ',';
  }
  return texts;
}

constexpr TValueTexts Hex = HexTexts();
constexpr TValueTexts Decimal = DecimalTexts();

// The line being built, its first LineLength characters: room for the
// longest line a run makes, one value for each column of the widest image,
// and past the last value for a whole TValueText::Chars and a CR LF. A
// longer line, possible only without a line limit, goes on in parts.
constexpr std::size_t MaxValueLength = 5;
constexpr auto LineTextValues = static_cast<std::int32_t>(MmpMaxWidth);
constexpr std::size_t LineTextSize = MmpMaxWidth * MaxValueLength + sizeof(TValueText::Chars) + 2;
char LineText[LineTextSize];
std::size_t LineLength = 0;

// PutByte appends without a check until LineByteCount reaches CheckAt: the
// line is full, LineText is, or the run has just started. The settings
// are read there.
std::int32_t CheckAt = 0;
const TValueTexts* ValueTexts = &Hex;

// Where the lines go instead of OutputFile, if anywhere.
std::string* MemoryOutput = nullptr;

// How many values the current line holds when full. A BytesPerLine of 0
// (an image of width 0) sets no limit, so that no line is ever written
// empty.
std::int32_t LineLimit() {
  if (LineNumber == 1 && Settings.MonoMapMode) return static_cast<std::int32_t>(MmpHeaderBytes);
  return Settings.BytesPerLine > 0 ? Settings.BytesPerLine : INT32_MAX;
}

void PassOn(std::string_view text) {
  if (MemoryOutput != nullptr) {
    *MemoryOutput += text;
  } else {
    Write(OutputFile, text);
  }
}

void Append(std::uint8_t value) {
  const TValueText& text = (*ValueTexts)[value];
  std::memcpy(LineText + LineLength, text.Chars, sizeof text.Chars);
  LineLength += text.Length;
  ++LineByteCount;
  ++TotalByteCount;
}

// A line is full only when the next value arrives, so the last line always
// waits for FinishOutput. A failed write leaves the state as it was and
// the value not taken. Out of line, so that PutByte's common path needs
// no stack frame.
[[gnu::noinline]] void MakeRoomFor(std::uint8_t value) {
  if (LineByteCount > 0 && LineByteCount >= LineLimit()) {
    std::memcpy(LineText + LineLength, "\r\n", 2);
    PassOn({LineText, LineLength + 2});
    ++LineNumber;
    LineByteCount = 0;
  } else if (LineLength > 0) {
    PassOn({LineText, LineLength});
  }
  LineLength = 0;
  ValueTexts = Settings.DecimalMode ? &Decimal : &Hex;
  CheckAt = LineByteCount + std::min(LineLimit() - LineByteCount, LineTextValues);
  Append(value);
}

}  // namespace

void ResetWriter() {
  LineNumber = 1;
  TotalByteCount = 0;
  LineByteCount = 0;
  LineLength = 0;
  CheckAt = 0;
  MemoryOutput = nullptr;
}

void ResetWriter(std::string& text) {
  ResetWriter();
  text.clear();
  MemoryOutput = &text;
}

void PutByte(std::uint8_t value) {
  if (LineByteCount >= CheckAt) [[unlikely]] {
    MakeRoomFor(value);
    return;
  }
  Append(value);
}

void FinishOutput() {
  if (LineLength == 0) return;
  // In place of the last comma.
  std::memcpy(LineText + LineLength - 1, "\r\n", 2);
  PassOn({LineText, LineLength + 1});
}
