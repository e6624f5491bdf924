#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Raised for text that is not UTF-8; the text says where, as "line N".
class TextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Characters taken from a text, and warnings about what was skipped, each
// one line naming where.
struct TakenCharacters {
  std::vector<char32_t> Characters;
  std::vector<std::string> Warnings;
};

// Whether a character may have a glyph: no control character (C0, DEL,
// C1), no surrogate, nothing above U+10FFFF.
bool IsGlyphCharacter(char32_t character);

// The UTF-8 bytes of a character up to U+10FFFF.
std::string Utf8(char32_t character);

// Whether a file's name says it is C, C++ or an Arduino sketch.
bool IsSourceFileName(std::string_view name);

// Every character of a UTF-8 text, a leading byte order mark left out.
// Raises TextError on bytes that are not UTF-8.
std::vector<char32_t> TextCharacters(std::string_view text);

// The characters of the string and character literals of a C, C++ or
// Arduino source, escapes decoded; comments and #include names are left
// out. A narrow literal's escaped bytes are decoded as UTF-8 together with
// its own text, and bytes that do not form UTF-8 are skipped with a
// warning. Raises TextError when the source itself is not UTF-8.
// Given macro names, only the literals inside the parentheses of a call of
// one of them are taken, so that each font gets just its own strings.
TakenCharacters LiteralCharacters(std::string_view source, const std::vector<std::string>& macros = {});
