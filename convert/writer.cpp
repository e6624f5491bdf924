#include "convert/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <string_view>

#include "convert/mmp_layout.h"
#include "convert/settings.h"

TTextFile OutputFile;
std::int32_t LineByteCount = 0;
std::int32_t LineNumber = 1;
std::int32_t TotalByteCount = 0;

namespace {

constexpr auto MonoMapHeaderBytes = static_cast<std::int32_t>(MmpHeaderBytes);

// The text of a value with its comma, "0xA5," or "165,", packed into one
// word that is copied whole: its characters in memory order, its length
// in the byte that comes last in memory.
using TValueText = std::uint64_t;
using TValueTexts = std::array<TValueText, 256>;
constexpr std::size_t MaxValueLength = 5;
constexpr bool LittleEndian = std::endian::native == std::endian::little;

constexpr TValueText Packed(std::string_view chars) {
  TValueText text = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    text |= TValueText{static_cast<unsigned char>(chars[i])} << (8 * (LittleEndian ? i : 7 - i));
  }
  return text | TValueText{chars.size()} << (LittleEndian ? 56 : 0);
}

std::size_t Length(TValueText text) { return LittleEndian ? text >> 56 : text & 0xFF; }

constexpr TValueTexts HexTexts() {
  constexpr char Digits[] = "0123456789ABCDEF";
  TValueTexts texts{};
  for (unsigned value = 0; value < 256; ++value) {
    const char chars[] = {'0', 'x', Digits[value >> 4], Digits[value & 15], ','};
    texts[value] = Packed({chars, sizeof chars});
  }
  return texts;
}

constexpr TValueTexts DecimalTexts() {
  TValueTexts texts{};
  for (unsigned value = 0; value < 256; ++value) {
    char chars[4];
    std::size_t length = 0;
    if (value >= 100) chars[length++] = static_cast<char>('0' + value / 100);
    if (value >= 10) chars[length++] = static_cast<char>('0' + value / 10 % 10);
    chars[length++] = static_cast<char>('0' + value % 10);
    chars[length++] = ',';
    texts[value] = Packed({chars, length});
  }
  return texts;
}

constexpr TValueTexts Hex = HexTexts();
constexpr TValueTexts Decimal = DecimalTexts();

// Whole lines gather in LineText, the line so far ending at LineEnd, and
// go on together when the longest next line might not fit. A line without
// a length limit goes on in parts when LineText is full. After the last
// value there is always room for the copy of a whole word and a CR LF.
// Pieces below 4 KiB: glibc copies larger ones with rep movsb, which
// counts as an instruction a byte.
constexpr std::size_t LineTextSize = 4096;
char LineText[LineTextSize];
char* LineEnd = LineText;

// How many values fit in LineText after from.
std::int64_t RoomInValues(const char* from) {
  const auto room = LineText + LineTextSize - from - static_cast<std::ptrdiff_t>(sizeof(TValueText) + 2);
  return room / static_cast<std::ptrdiff_t>(MaxValueLength);
}

// PutByte leaves its common path when LineByteCount reaches CheckAt: the
// line is full, LineText has no room left, or the run has just started.
// The settings are read there, once a line.
std::int32_t CheckAt = 0;
const TValueText* ValueTexts = Hex.data();

// Where the lines go instead of OutputFile, if anywhere.
std::string* MemoryOutput = nullptr;

// How many values a line holds when full. A BytesPerLine of 0 (an image
// of width 0) sets no limit, so that no line is ever written empty.
std::int32_t LineLimit(std::int32_t line) {
  if (line == 1 && Settings.MonoMapMode) return MonoMapHeaderBytes;
  return Settings.BytesPerLine > 0 ? Settings.BytesPerLine : INT32_MAX;
}

// Passes on the text from LineText to end.
void PassOn(const char* end) {
  const std::string_view text(LineText, static_cast<std::size_t>(end - LineText));
  if (MemoryOutput != nullptr) {
    *MemoryOutput += text;
  } else {
    Write(OutputFile, text);
  }
}

void Append(std::uint8_t value) {
  const TValueText text = ValueTexts[value];
  std::memcpy(LineEnd, &text, sizeof text);
  LineEnd += Length(text);
  ++LineByteCount;
  ++TotalByteCount;
}

// A line is full only when the next value arrives, so the last line always
// waits for FinishOutput. A failed write leaves the state as it was and
// the value not taken. Out of line, so that PutByte's common path needs
// no stack frame.
[[gnu::noinline]] void MakeRoomFor(std::uint8_t value) {
  if (LineByteCount > 0 && LineByteCount >= LineLimit(LineNumber)) {
    std::memcpy(LineEnd, "\r\n", 2);
    char* const end = LineEnd + 2;
    if (RoomInValues(end) < LineLimit(LineNumber + 1)) {
      PassOn(end);
      LineEnd = LineText;
    } else {
      LineEnd = end;
    }
    ++LineNumber;
    LineByteCount = 0;
  } else if (LineEnd != LineText) {
    PassOn(LineEnd);
    LineEnd = LineText;
  }
  ValueTexts = (Settings.DecimalMode ? Decimal : Hex).data();
  CheckAt = LineByteCount + static_cast<std::int32_t>(std::min<std::int64_t>(
                                std::int64_t{LineLimit(LineNumber)} - LineByteCount, RoomInValues(LineEnd)));
  Append(value);
}

}  // namespace

void ResetWriter() {
  LineNumber = 1;
  TotalByteCount = 0;
  LineByteCount = 0;
  LineEnd = LineText;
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
  if (LineEnd == LineText) return;
  // In place of the last comma.
  std::memcpy(LineEnd - 1, "\r\n", 2);
  PassOn(LineEnd + 1);
}
