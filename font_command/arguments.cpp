#include "font_command/arguments.h"

#include <algorithm>
#include <string_view>

#include "font_command/option_table.h"

namespace {

// Why the option refuses the value.
std::string Refusal(const FontOption& option, const std::string& value) {
  std::string why = std::string(option.Name) + " " + std::string(option.Refusal);
  return option.Value == FontValue::File ? why : why + ": " + value;
}

}  // namespace
FontArguments ReadFontArguments(std::span<const std::string> arguments) {
  FontArguments result;
  const auto refuse = [&](std::string why) {
    FontArguments refused;
    refused.Refusal = std::move(why);
    return refused;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      result.Fonts.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string name = argument.substr(0, equals);
    const FontOption* option = FindFontOption(name);
    if (option == nullptr) return refuse("unknown option: " + argument);
    if (option->Value == FontValue::None) {
      if (equals != std::string::npos) return refuse(name + " takes no value");
      option->Set(result, {});
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      return refuse(name + " needs a value");
    }
    const auto read = ReadFontOptionValue(*option, value);
    if (!read) return refuse(Refusal(*option, value));
    option->Set(result, *read);
  }
  if (result.Action == FontAction::Help || result.Action == FontAction::Version) return result;
  if (result.Fonts.empty()) return refuse("no font named");
  if (result.Size == 0) return refuse("--size is required");
  result.Action = FontAction::Make;
  return result;
}

std::vector<std::string> FontUsage() {
  std::vector<std::string> lines{
      "Usage: talvorin-font FONT... --size PX [options]",
      "Makes a C header holding the glyphs of the chosen characters for talvorin_draw.h, from BDF, PCF, TrueType "
      "or OpenType fonts; each character comes from the first font that has it."};
  for (const FontOption& option : FontOptionTable()) {
    std::string left = "  " + std::string(option.Name);
    if (!option.Placeholder.empty()) left += " " + std::string(option.Placeholder);
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    lines.push_back(left + std::string(option.Help));
  }
  lines.push_back("Without --chars, --chars-from and --range: printable ASCII.");
  return lines;
}
