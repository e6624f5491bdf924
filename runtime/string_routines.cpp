/*
 * Small text helpers: an integer reader that checks the range as each digit arrives, and a
 * comparison that ignores the case of ASCII letters only.
 */
#include "runtime/string_routines.h"

namespace {

int DigitValue(char c, int base) {
  int value = 99;
  if (c >= '0' && c <= '9')
    value = c - '0';
  else if (c >= 'a' && c <= 'f')
    value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    value = c - 'A' + 10;
  // Anything that is not a digit gets 99, which no base reaches, so a letter past F, or a hex
  // letter in base 10, both give -1.
  return value < base ? value : -1;
}

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at == std::string_view::npos) return std::nullopt;
  bool negative = false;
  int base = 10;
  // The limit bounds the magnitude: 0x7FFFFFFF by default, 0x80000000 after '-' so that
  // -2147483648 fits, all 32 bits after '$'. Checking after each digit keeps the value far below
  // uint64 overflow.
  std::uint64_t limit = 0x7FFFFFFF;
  if (text[at] == '$') {
    base = 16;
    limit = 0xFFFFFFFF;
    ++at;
  } else if (text[at] == '+' || text[at] == '-') {
    negative = text[at] == '-';
    if (negative) limit = 0x80000000;
    ++at;
  }
  if (at == text.size()) return std::nullopt;
  std::uint64_t value = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at], base);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > limit) return std::nullopt;
  }
  // Negates in unsigned arithmetic, then truncates: -2147483648 leaves the bits 0x80000000, which
  // read back as INT32_MIN, and $FFFFFFFF reads as -1.
  const auto bits = static_cast<std::uint32_t>(negative ? 0 - value : value);
  return static_cast<std::int32_t>(bits);
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}
