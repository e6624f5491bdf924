#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A stretch of the values and where it lies: the file it comes from (for
// messages; may be empty) and the line of that file it starts on.
struct ValuesPiece {
  std::string File;
  int FirstLine = 1;
  std::string Text;
};

// The byte values of a converted file: C integer literals (hexadecimal,
// decimal or octal, read as a C compiler reads them) separated by commas,
// with blanks and line ends anywhere between them and a trailing comma
// allowed. The pieces are read as one text, one after the other. Raises
// ViewError naming the file and line of the first bad value.
std::vector<std::uint8_t> ReadByteValues(const std::vector<ValuesPiece>& pieces);
// The same for a single text from no named file.
std::vector<std::uint8_t> ReadByteValues(std::string_view text);
