#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "messages/message_language.h"

enum class FontAction { Make, Help, Version, Refuse };

struct CodePointRange {
  char32_t First = 0;
  char32_t Last = 0;
};

struct FontArguments {
  FontAction Action = FontAction::Refuse;
  std::vector<std::string> Fonts;
  int Size = 0;
  std::vector<std::string> Chars;      // --chars, each UTF-8
  std::vector<std::string> CharsFrom;  // --chars-from files
  std::vector<std::string> Macros;     // --macro: only their literals count in sources
  std::vector<CodePointRange> Ranges;
  std::optional<std::string> Name;
  std::optional<std::string> Output;  // -o FILE
  bool Strict = false;
  // Why a command line was refused: one line in the texts' language.
  std::string Refusal;
};

// Reads the command's arguments, the program name not included, by the
// rules of ReadCommandLine: options and fonts in any order.
FontArguments ReadFontArguments(std::span<const std::string> arguments, const MessageTexts& texts);

// The lines of --help.
std::vector<std::string> FontUsage(const MessageTexts& texts);
