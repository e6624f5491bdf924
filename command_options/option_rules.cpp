#include "command_options/option_rules.h"

#include <cctype>
#include <fstream>
#include <iostream>

namespace {

// --flip-x is FLIP_X.
std::string Keyword(std::string_view name) {
  std::string keyword(name.substr(name.find_first_not_of('-')));
  for (char& c : keyword) c = c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return keyword;
}

// Appended piece by piece: MinGW's GCC 12 warns (-Wrestrict) wrongly at
// "\"" + text.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

}  // namespace

std::string OptionRulesCMake(std::string_view heading, std::string_view prefix, std::span<const OptionRule> rules) {
  std::string switches, values, lines;
  for (const OptionRule& rule : rules) {
    const std::string keyword = Keyword(rule.Name), variable = "set(" + std::string(prefix) + "_" + keyword;
    lines += variable + "_option " + std::string(rule.Name) + ")\n";
    if (rule.Kind.empty()) {
      switches += " " + keyword;
      continue;
    }
    values += " " + keyword;
    lines += variable + "_kind " + std::string(rule.Kind) + ")\n";
    lines += variable + "_bounds " + std::to_string(rule.Min) + " " + std::to_string(rule.Max) + " " +
             std::to_string(rule.SecondMax) + ")\n";
    std::string words;
    for (const std::string_view word : rule.Words) {
      words += ' ';
      words += Quoted(word);
    }
    lines += variable + "_words" + words + ")\n";
    lines += variable + "_wanted " + Quoted(rule.Wanted) + ")\n";
  }
  return std::string(heading) + "set(" + std::string(prefix) + "_switches" + switches + ")\n" + "set(" +
         std::string(prefix) + "_values" + values + ")\n" + lines;
}

int WriteOptionRulesFile(std::string_view program, std::span<char* const> arguments, const std::string& text) {
  if (arguments.size() != 1) {
    std::cerr << "usage: " << program << " FILE\n";
    return 2;
  }
  std::ofstream out(arguments[0], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << arguments[0] << ": cannot write\n";
    return 1;
  }
  return 0;
}
