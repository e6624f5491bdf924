#include "font_command/arguments.h"

#include <algorithm>
#include <string_view>

#include "command_options/command_line_reader.h"
#include "command_options/option_messages.h"
#include "font_command/option_table.h"

namespace {

FontArguments Refuse(std::string why) {
  FontArguments refused;
  refused.Refusal = std::move(why);
  return refused;
}

// Why the option refuses the value.
std::string Refusal(const FontOption& option, const std::string& value) {
  std::string why = std::string(option.Name) + " " + std::string(option.Refusal);
  return option.Value == FontValue::File ? why : why + ": " + value;
}

}  // namespace

FontArguments ReadFontArguments(std::span<const std::string> arguments) {
  const std::span<const FontOption> table = FontOptionTable();
  const CommandLine line = ReadCommandLine(CommandOptionsOf(table), arguments);
  FontArguments result;
  for (const GivenOption& given : line.Options) {
    const FontOption& option = table[given.Index];
    const auto value = option.TakesValue() ? ReadFontOptionValue(option, given.Value) : FontReadValue{};
    if (!value) return Refuse(Refusal(option, given.Value));
    option.Set(result, *value);
  }
  // The messages of talvorin-font are in English.
  if (line.Problem) return Refuse(OptionProblemText({}, *line.Problem));
  if (result.Action == FontAction::Help || result.Action == FontAction::Version) return result;
  result.Fonts = line.Operands;
  if (result.Fonts.empty()) return Refuse("no font named");
  if (result.Size == 0) return Refuse("--size is required");
  // Without a source it would choose nothing, silently.
  if (!result.Macros.empty() && result.CharsFrom.empty()) return Refuse("--macro wants a --chars-from source");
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
    if (!option.Alias.empty()) left += ", " + std::string(option.Alias);
    if (!option.Placeholder.empty()) left += " " + std::string(option.Placeholder);
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    lines.push_back(left + std::string(option.Help));
  }
  lines.push_back("Without --chars, --chars-from and --range: printable ASCII.");
  return lines;
}
