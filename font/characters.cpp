#include "font/characters.h"

#include <optional>

namespace {

// The character at position, which moves past it; nullopt, moving one
// byte, where the bytes are not UTF-8 (overlong, surrogate, beyond
// U+10FFFF, cut short).
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& position) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned lead = byte(position);
  if (lead < 0x80) {
    ++position;
    return lead;
  }
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || position + length > text.size()) {
    ++position;
    return std::nullopt;
  }
  char32_t character = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned next = byte(position + i);
    if ((next & 0xC0) != 0x80) {
      ++position;
      return std::nullopt;
    }
    character = character << 6 | (next & 0x3F);
  }
  const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
    ++position;
    return std::nullopt;
  }
  position += length;
  return character;
}

bool IsIdentifierByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the literals of one source, tracking the line for messages.
class LiteralReader {
 public:
  LiteralReader(std::string_view source, const std::vector<std::string>& macros) : source_(source), macros_(macros) {}

  TakenCharacters Read() {
    bool lineStart = true;  // only blanks so far on this line
    while (at_ < source_.size()) {
      const char c = source_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
        lineStart = true;
        continue;
      }
      if (Starts("//")) {
        while (at_ < source_.size() && source_[at_] != '\n') ++at_;
      } else if (Starts("/*")) {
        const std::size_t end = source_.find("*/", at_ + 2);
        const std::size_t stop = end == std::string_view::npos ? source_.size() : end + 2;
        for (; at_ < stop; ++at_) line_ += source_[at_] == '\n';
      } else if (c == '#' && lineStart) {
        Flush();
        ++at_;
        while (at_ < source_.size() && (source_[at_] == ' ' || source_[at_] == '\t')) ++at_;
        if (Starts("include")) {
          while (at_ < source_.size() && source_[at_] != '\n') ++at_;
        }
      } else if (IsIdentifierByte(c)) {
        Token();
      } else if (c == '"' || c == '\'') {
        Literal("");
      } else {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\v' && c != '\f') {
          Flush();
          Bracket(c);
        }
        ++at_;
      }
      lineStart = lineStart && (c == ' ' || c == '\t');
    }
    Flush();
    return std::move(taken_);
  }

 private:
  bool Starts(std::string_view text) const { return source_.substr(at_, text.size()) == text; }

  // An identifier or number; an encoding prefix goes on to its literal. In
  // a number, ' separates digits.
  void Token() {
    const std::size_t start = at_;
    const bool number = source_[at_] >= '0' && source_[at_] <= '9';
    while (at_ < source_.size() &&
           (IsIdentifierByte(source_[at_]) ||
            (number && source_[at_] == '\'' && at_ + 1 < source_.size() && IsIdentifierByte(source_[at_ + 1])))) {
      ++at_;
    }
    const std::string_view token = source_.substr(start, at_ - start);
    if (at_ < source_.size() && (source_[at_] == '"' || source_[at_] == '\'')) {
      for (std::string_view prefix : {"L", "u", "U", "u8", "R", "LR", "uR", "UR", "u8R"}) {
        if (token == prefix) return Literal(token);
      }
    }
    Flush();
    callOpens_ = false;
    for (const std::string& macro : macros_) callOpens_ = callOpens_ || token == macro;
  }

  // Follows the parentheses of a call of one of the macros: a "(" right
  // after its name opens it, and the matching ")" closes it.
  void Bracket(char c) {
    if (c == '(' && (depth_ != 0 || callOpens_)) ++depth_;
    if (c == ')' && depth_ != 0) --depth_;
    callOpens_ = false;
  }

  // Whether a literal here gives its characters.
  bool Taking() const { return macros_.empty() || depth_ != 0; }

  // A literal from its quote; outside the macros' calls it is read past
  // and its characters and warnings dropped.
  void Literal(std::string_view prefix) {
    if (Taking()) return ReadLiteral(prefix);
    Flush();
    const std::size_t characters = taken_.Characters.size(), warnings = taken_.Warnings.size();
    ReadLiteral(prefix);
    Flush();
    taken_.Characters.resize(characters);
    taken_.Warnings.resize(warnings);
    callOpens_ = false;
  }

  // A literal from its quote. Adjacent narrow string literals are one
  // string, as the compiler joins them after decoding their escapes, so
  // their bytes wait in pending_ until something else comes.
  void ReadLiteral(std::string_view prefix) {
    const bool raw = !prefix.empty() && prefix.back() == 'R';
    if (raw) prefix.remove_suffix(1);
    const bool narrow = prefix.empty() || prefix == "u8";
    const bool joined = narrow && source_[at_] == '"';
    if (!joined) Flush();
    if (pending_.empty()) pendingLine_ = line_;
    if (raw && source_[at_] == '"') return RawLiteral(narrow);
    const char quote = source_[at_++];
    std::string bytes;  // a narrow literal's bytes
    while (at_ < source_.size() && source_[at_] != quote && source_[at_] != '\n') {
      if (source_[at_] != '\\') {
        std::size_t next = at_;
        const std::optional<char32_t> character = NextUtf8(source_, next);
        if (narrow) {
          bytes.append(source_.substr(at_, next - at_));
        } else if (character) {
          taken_.Characters.push_back(*character);
        }
        at_ = next;
        continue;
      }
      Escape(narrow, bytes);
    }
    if (at_ < source_.size() && source_[at_] == quote) ++at_;
    if (joined) {
      pending_ += bytes;
    } else if (narrow) {
      TakeBytes(bytes, line_);
    }
  }

  // R"delimiter( ... )delimiter": taken as written.
  void RawLiteral(bool narrow) {
    const std::size_t open = source_.find('(', at_);
    if (open == std::string_view::npos) {
      at_ = source_.size();
      return;
    }
    const std::string close = ")" + std::string(source_.substr(at_ + 1, open - at_ - 1)) + "\"";
    const std::size_t end = source_.find(close, open + 1);
    const std::size_t stop = end == std::string_view::npos ? source_.size() : end;
    const std::string_view text = source_.substr(open + 1, stop - open - 1);
    if (narrow) {
      pending_ += text;
    } else {
      for (std::size_t i = 0; i < text.size();) {
        if (auto character = NextUtf8(text, i)) taken_.Characters.push_back(*character);
      }
    }
    for (std::size_t i = at_; i < stop; ++i) line_ += source_[i] == '\n';
    at_ = end == std::string_view::npos ? stop : stop + close.size();
  }

  // One escape from its backslash: a byte into a narrow literal's bytes, or
  // a character.
  void Escape(bool narrow, std::string& bytes) {
    ++at_;
    if (at_ >= source_.size()) return;
    const char c = source_[at_++];
    if (c == '\n') {  // a line spliced inside the literal
      ++line_;
      return;
    }
    static constexpr std::string_view simple = "n\nt\tr\rv\va\ab\bf\fe\x1B\\\\''\"\"??";
    std::optional<unsigned long> value;
    bool isByte = true;  // \x and octal give a code unit, \u and \U a character
    if (c == 'x') {
      unsigned long number = 0;
      std::size_t digits = 0;
      for (; at_ < source_.size() && HexValue(source_[at_]) >= 0; ++at_, ++digits) {
        number = number > 0xFFFFFFF ? 0x110000 : number * 16 + static_cast<unsigned long>(HexValue(source_[at_]));
      }
      if (digits > 0) value = number;
    } else if (c >= '0' && c <= '7') {
      unsigned long number = static_cast<unsigned long>(c - '0');
      for (int digits = 1; digits < 3 && at_ < source_.size() && source_[at_] >= '0' && source_[at_] <= '7'; ++digits) {
        number = number * 8 + static_cast<unsigned long>(source_[at_++] - '0');
      }
      value = number;
    } else if (c == 'u' || c == 'U') {
      const std::size_t length = c == 'u' ? 4 : 8;
      unsigned long number = 0;
      std::size_t digits = 0;
      for (; digits < length && at_ < source_.size() && HexValue(source_[at_]) >= 0; ++at_, ++digits) {
        number = number * 16 + static_cast<unsigned long>(HexValue(source_[at_]));
      }
      if (digits == length) value = number;
      isByte = false;
    } else {
      for (std::size_t i = 0; i < simple.size(); i += 2) {
        if (simple[i] == c) value = static_cast<unsigned char>(simple[i + 1]);
      }
      if (!value) value = static_cast<unsigned char>(c);  // an unknown escape stands for itself
    }
    if (!value) return Warn("an incomplete escape skipped");
    if (narrow && isByte) {
      if (*value > 0xFF) return Warn("an escape beyond a byte skipped");
      bytes.push_back(static_cast<char>(*value));
      return;
    }
    const char32_t character = static_cast<char32_t>(*value);
    if (*value > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
      return Warn("an escape that is no character skipped");
    }
    if (narrow) {
      bytes += Utf8(character);
    } else {
      taken_.Characters.push_back(character);
    }
  }

  // The joined narrow string literals waiting.
  void Flush() {
    TakeBytes(pending_, pendingLine_);
    pending_.clear();
  }

  // A narrow literal's bytes as UTF-8, skipping what is not; line is where
  // the literal starts.
  void TakeBytes(std::string_view bytes, std::size_t line) {
    bool skipped = false;
    for (std::size_t i = 0; i < bytes.size();) {
      if (auto character = NextUtf8(bytes, i)) {
        taken_.Characters.push_back(*character);
      } else {
        skipped = true;
      }
    }
    if (skipped) Warn("escaped bytes that are not UTF-8 skipped", line);
  }

  void Warn(const std::string& what, std::size_t line) {
    taken_.Warnings.push_back("line " + std::to_string(line) + ": " + what);
  }
  void Warn(const std::string& what) { Warn(what, line_); }

  std::string_view source_;
  const std::vector<std::string>& macros_;
  bool callOpens_ = false;  // the last token names one of the macros
  std::size_t depth_ = 0;   // parentheses open inside a macro's call
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::string pending_;
  std::size_t pendingLine_ = 1;
  TakenCharacters taken_;
};

}  // namespace

std::string Utf8(char32_t character) {
  std::string bytes;
  const auto put = [&](unsigned value) { bytes.push_back(static_cast<char>(value)); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | character >> 6);
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | character >> 12);
    put(0x80 | (character >> 6 & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | character >> 18);
    put(0x80 | (character >> 12 & 0x3F));
    put(0x80 | (character >> 6 & 0x3F));
    put(0x80 | (character & 0x3F));
  }
  return bytes;
}

bool IsGlyphCharacter(char32_t character) {
  return character >= 0x20 && !(character >= 0x7F && character <= 0x9F) &&
         !(character >= 0xD800 && character <= 0xDFFF) && character <= 0x10FFFF;
}

bool IsSourceFileName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("/\\");
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return false;
  std::string extension;
  for (char c : name.substr(dot + 1)) extension.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  for (std::string_view known : {"c", "h", "cpp", "hpp", "ino", "cc", "cxx", "hh", "hxx"}) {
    if (extension == known) return true;
  }
  return false;
}

namespace {

// Text without the byte order mark that some editors put first: it marks
// the encoding and is no character of the text.
std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

}  // namespace

std::vector<char32_t> TextCharacters(std::string_view text) {
  text = WithoutByteOrderMark(text);
  std::vector<char32_t> characters;
  std::size_t line = 1;
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<char32_t> character = NextUtf8(text, i);
    if (!character) throw TextError("line " + std::to_string(line) + ": bytes that are not UTF-8");
    line += *character == '\n';
    characters.push_back(*character);
  }
  return characters;
}

TakenCharacters LiteralCharacters(std::string_view source, const std::vector<std::string>& macros) {
  TextCharacters(source);
  return LiteralReader(WithoutByteOrderMark(source), macros).Read();
}
