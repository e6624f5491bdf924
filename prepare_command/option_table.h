#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "prepare_command/arguments.h"
#include "prepare_command/messages.h"

// What an option's value is.
enum class OptionValue {
  None,        // a switch
  Text,        // any text but the empty one
  Word,        // one of Words
  Number,      // a whole number from Min to Max, or one of Words
  Hundredths,  // a number with at most two decimals, from Min to Max in hundredths
  Size,        // WxH: W from 1 to Max, H from 1 to SecondMax
  Pair,        // A,B: whole numbers from Min to Max, A below B; or one of Words
};

// A value as read: the word's index when it is one of the option's words,
// else the numbers (hundredths for Hundredths) or the text.
struct ReadValue {
  std::optional<std::size_t> Word;
  int First = 0;
  int Second = 0;
  std::string_view Text;
};

// One option of talvorin-prepare. The table of them drives the reader of
// the command line, the usage, the page's controls, the fuzzer and the
// checks of talvorin_add_image.
struct PrepareOption {
  std::string_view Name{};   // "--size"
  std::string_view Alias{};  // another spelling, such as "-h"
  OptionValue Value = OptionValue::None;
  std::span<const std::string_view> Words{};
  int Min = 0;
  int Max = 0;
  int SecondMax = 0;
  MessageId Help{};                    // its line in the usage
  std::optional<MessageId> Refusal{};  // why a value is refused; the value is its %s
  void (*Set)(PrepareArguments& arguments, const ReadValue& value) = nullptr;
  // The value of the command line without the option, in the option's own
  // spelling; empty for a switch or where there is none.
  std::string_view Default{};
  // Whether it shapes the picture, as opposed to naming the output or
  // asking for help: such options are what the page, the fuzzer and
  // talvorin_add_image offer.
  bool Shapes = true;
  bool Repeats = false;
  bool Answers = false;  // --help, --version

  constexpr bool TakesValue() const { return Value != OptionValue::None; }
};

std::span<const PrepareOption> PrepareOptionTable();

// The kind of value in one word, "" for a switch or text: "word",
// "number", "hundredths", "size" or "pair".
std::string_view OptionValueName(OptionValue value);

// The value read as the option reads it, or nothing when the option does
// not take it.
std::optional<ReadValue> ReadOptionValue(const PrepareOption& option, std::string_view text);

// One of the values the option takes, picked by the number: its words
// first, then values across its range. For models such as the fuzzer's.
std::string OptionValueFor(const PrepareOption& option, std::uint32_t pick);
