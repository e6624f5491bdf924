#include "viewer/byte_values.h"

#include <optional>
#include <utility>

#include "viewer/view_error.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A leading 0 makes a C literal octal, so "010" is 8, as the compiler will
// see it.
std::optional<std::uint8_t> ByteValue(std::string_view token) {
  int base = 10;
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16;
    token.remove_prefix(2);
  } else if (token.size() > 1 && token[0] == '0') {
    base = 8;
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  int value = 0;
  for (const char c : token) {
    const int digit = DigitValue(c);
    if (digit < 0 || digit >= base) return std::nullopt;
    value = value * base + digit;
    if (value > 255) return std::nullopt;
  }
  return static_cast<std::uint8_t>(value);
}

// A token as a message shows it: short, and without control bytes that
// could upset the terminal.
std::string Printable(std::string_view token) {
  constexpr std::size_t Shown = 16;
  std::string text;
  for (const char c : token.substr(0, Shown)) text += c >= 0x20 && c < 0x7F ? c : '?';
  if (token.size() > Shown) text += "...";
  return text;
}

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "'" + string.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted += Printable(text);
  quoted += '\'';
  return quoted;
}

// A comma, or the text of what stands between commas, and where it is.
struct TToken {
  std::string_view Text;
  const ValuesPiece* Piece;
  int Line;
};

std::vector<TToken> Tokens(const std::vector<ValuesPiece>& pieces) {
  std::vector<TToken> tokens;
  for (const ValuesPiece& piece : pieces) {
    const std::string_view text = piece.Text;
    int line = piece.FirstLine;
    for (std::size_t at = 0; at < text.size();) {
      if (IsBlank(text[at])) {
        if (text[at++] == '\n') ++line;
        continue;
      }
      std::size_t end = at + 1;
      if (text[at] != ',') {
        while (end < text.size() && text[end] != ',' && !IsBlank(text[end])) ++end;
      }
      tokens.push_back({text.substr(at, end - at), &piece, line});
      at = end;
    }
  }
  return tokens;
}

[[noreturn]] void Raise(const TToken& token, ViewMessageId problem, std::vector<std::string> args = {}) {
  throw ViewError(PlaceOf(token.Piece->File, token.Line), ViewError(problem, std::move(args)));
}

}  // namespace

std::vector<std::uint8_t> ReadByteValues(const std::vector<ValuesPiece>& pieces) {
  std::vector<std::uint8_t> values;
  bool commaNext = false;
  for (const TToken& token : Tokens(pieces)) {
    const bool comma = token.Text == ",";
    if (commaNext && !comma) Raise(token, ViewMessageId::CommaExpected, {Quoted(token.Text)});
    if (!commaNext && comma) Raise(token, ViewMessageId::ValueMissing);
    commaNext = !comma;
    if (comma) continue;
    const std::optional<std::uint8_t> value = ByteValue(token.Text);
    if (!value) Raise(token, ViewMessageId::NotAByte, {Quoted(token.Text)});
    values.push_back(*value);
  }
  return values;
}

std::vector<std::uint8_t> ReadByteValues(std::string_view text) {
  return ReadByteValues(std::vector<ValuesPiece>{{"", 1, std::string(text)}});
}
