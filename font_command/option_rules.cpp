// Writes talvorin-font's option table as CMake data for the checks of
// talvorin_add_font(): the options whose values can be checked before
// anything is built, with their kinds, bounds and what they want.
// Usage: talvorin_font_option_rules FILE
#include "command_options/option_rules.h"

#include <string>
#include <vector>

#include "font_command/option_table.h"

namespace {

// The kinds that talvorin_option_checks.cmake knows, "" for none.
std::string_view CheckKind(FontValue value) {
  switch (value) {
    case FontValue::Number:
      return "number";
    case FontValue::CodePoints:
      return "range";
    case FontValue::None:
    case FontValue::Text:
    case FontValue::File:
    case FontValue::Identifier:
      break;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<OptionRule> rules;
  for (const FontOption& option : FontOptionTable()) {
    const std::string_view kind = CheckKind(option.Value);
    if (!kind.empty()) rules.push_back({option.Name, kind, option.Min, option.Max, 0, {}, std::string(option.Wanted)});
  }
  const std::string text = OptionRulesCMake(
      "# talvorin-font's options, written from its option table when talvorin is\n"
      "# built (font_command/option_rules.cpp): do not edit. The checks of\n"
      "# talvorin_add_font() read them.\n",
      "_talvorin_font", rules);
  return WriteOptionRulesFile("talvorin_font_option_rules", std::span(argv + 1, static_cast<std::size_t>(argc - 1)),
                              text);
}
