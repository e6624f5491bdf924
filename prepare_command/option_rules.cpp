// Writes talvorin-prepare's option table as CMake data for the checks of
// talvorin_add_image(): each option's keyword, kind of value, bounds, words
// and what it wants, in the words of the configure-time message.
// Usage: talvorin_option_rules FILE
#include <cctype>
#include <fstream>
#include <iostream>
#include <string>

#include "prepare_command/option_table.h"

namespace {

// --flip-x is FLIP_X.
std::string Keyword(std::string_view name) {
  std::string keyword(name.substr(name.find_first_not_of('-')));
  for (char& c : keyword) c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return keyword;
}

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

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: talvorin_option_rules FILE\n";
    return 2;
  }
  std::string switches, values, rules;
  for (const PrepareOption& option : PrepareOptionTable()) {
    if (!option.Shapes) continue;
    const std::string keyword = Keyword(option.Name), prefix = "set(_talvorin_prepare_" + keyword;
    rules += prefix + "_option " + std::string(option.Name) + ")\n";
    if (option.Value == OptionValue::None) {
      switches += " " + keyword;
      continue;
    }
    values += " " + keyword;
    rules += prefix + "_kind " + std::string(OptionValueName(option.Value)) + ")\n";
    rules += prefix + "_bounds " + std::to_string(option.Min) + " " + std::to_string(option.Max) + " " +
             std::to_string(option.SecondMax) + ")\n";
    std::string words;
    for (const std::string_view word : option.Words) words += " " + Quoted(word);
    rules += prefix + "_words" + words + ")\n";
    rules += prefix + "_wanted " + Quoted(Wanted(option)) + ")\n";
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << "# talvorin-prepare's options, written from its option table when talvorin is\n"
         "# built (prepare_command/option_rules.cpp): do not edit. The checks of\n"
         "# talvorin_add_image() read them.\n"
      << "set(_talvorin_prepare_switches" << switches << ")\n"
      << "set(_talvorin_prepare_values" << values << ")\n"
      << rules;
  out.close();
  if (!out) {
    std::cerr << argv[1] << ": cannot write\n";
    return 1;
  }
  return 0;
}
