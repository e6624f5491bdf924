#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "font_command/arguments.h"
#include "font_command/messages.h"

// What a talvorin-font option's value is.
enum class FontValue {
  None,        // a switch
  Text,        // any text
  File,        // any text but the empty one
  Number,      // a whole number from Min to Max
  CodePoints,  // A-B: code points from Min to Max, A not above B
  Identifier,  // a C identifier
};

// A value as read: the number, the range or the text.
struct FontReadValue {
  int Number = 0;
  CodePointRange Range{};
  std::string_view Text;
};

// One option of talvorin-font. The table of them drives the reader of the
// command line, the usage and the checks of talvorin_add_font.
struct FontOption {
  std::string_view Name{};         // "--size"
  std::string_view Alias{};        // another spelling, such as "-h"
  std::string_view Placeholder{};  // its value in the usage: "PX"
  FontValue Value = FontValue::None;
  int Min = 0;
  int Max = 0;
  FontMessageId Help{};       // its line in the usage
  std::string_view Wanted{};  // what a value refused at configure time is not
  void (*Set)(FontArguments& arguments, const FontReadValue& value) = nullptr;
  bool Repeats = false;
  bool Answers = false;  // --help, --version

  constexpr bool TakesValue() const { return Value != FontValue::None; }
};

std::span<const FontOption> FontOptionTable();

// The value read as the option reads it, or nothing when the option does
// not take it.
std::optional<FontReadValue> ReadFontOptionValue(const FontOption& option, std::string_view text);
