// Writes talvorin-prepare's option table as CMake data for the checks of
// talvorin_add_image(): each option's keyword, kind of value, bounds, words
// and what it wants, in the words of the configure-time message.
// Usage: talvorin_option_rules FILE
#include "command_options/option_rules.h"

#include <string>
#include <vector>

#include "prepare_command/option_table.h"

namespace {

std::string Joined(std::span<const std::string_view> words, std::string_view last) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? last : ", ";
    text += words[i];
  }
  return text;
}

std::string Hundredths(int value) {
  std::string text = std::to_string(value / 100);
  if (value % 100 != 0) text += "." + std::to_string(value % 100 / 10) + (value % 10 ? std::to_string(value % 10) : "");
  return text;
}

// What a refused value is not, as in "THRESHOLD 0 is not a number from 1 to 255, or auto".
std::string Wanted(const PrepareOption& o) {
  const std::string orWords = o.Words.empty() ? "" : ", or " + Joined(o.Words, " or ");
  const std::string from = std::to_string(o.Min), to = std::to_string(o.Max);
  switch (o.Value) {
    case OptionValue::Word:
      return Joined(o.Words, " or ");
    case OptionValue::Number:
      return "a number from " + from + " to " + to + orWords;
    case OptionValue::Hundredths:
      return "a number from " + Hundredths(o.Min) + " to " + Hundredths(o.Max) + " with at most two decimals";
    case OptionValue::Size:
      return "WxH from " + from + "x" + from + " to " + to + "x" + std::to_string(o.SecondMax) + " (such as 128x64)";
    case OptionValue::Pair:
      return "two numbers from " + from + " to " + to + ", the first the lower (such as 20,230)" + orWords;
    case OptionValue::None:
    case OptionValue::Text:
      break;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<OptionRule> rules;
  for (const PrepareOption& option : PrepareOptionTable()) {
    if (!option.Shapes) continue;
    rules.push_back({option.Name, OptionValueName(option.Value), option.Min, option.Max, option.SecondMax, option.Words,
                     Wanted(option)});
  }
  const std::string text = OptionRulesCMake(
      "# talvorin-prepare's options, written from its option table when talvorin is\n"
      "# built (prepare_command/option_rules.cpp): do not edit. The checks of\n"
      "# talvorin_add_image() read them.\n",
      "_talvorin_prepare", rules);
  return WriteOptionRulesFile("talvorin_option_rules", std::span(argv + 1, static_cast<std::size_t>(argc - 1)), text);
}
