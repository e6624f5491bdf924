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
std::string Refusal(const MessageTexts& texts, const FontOption& option, const std::string& value) {
  std::string why;
  switch (option.Value) {
    case FontValue::File:
      return FontMessage(texts, FontMessageId::WantsFile, {option.Name});
    case FontValue::Number:
      why = FontMessage(texts, FontMessageId::WantsNumber,
                        {option.Name, std::to_string(option.Min), std::to_string(option.Max)});
      break;
    case FontValue::CodePoints:
      why = FontMessage(texts, FontMessageId::WantsRange, {option.Name});
      break;
    case FontValue::None:
    case FontValue::Text:
    case FontValue::Identifier:
      why = FontMessage(texts, FontMessageId::WantsIdentifier, {option.Name});
      break;
  }
  return why + ": " + value;
}

}  // namespace

FontArguments ReadFontArguments(std::span<const std::string> arguments, const MessageTexts& texts) {
  const std::span<const FontOption> table = FontOptionTable();
  const CommandLine line = ReadCommandLine(CommandOptionsOf(table), arguments);
  FontArguments result;
  for (const GivenOption& given : line.Options) {
    const FontOption& option = table[given.Index];
    const auto value = option.TakesValue() ? ReadFontOptionValue(option, given.Value) : FontReadValue{};
    if (!value) return Refuse(Refusal(texts, option, given.Value));
    option.Set(result, *value);
  }
  if (line.Problem) return Refuse(OptionProblemText(texts, *line.Problem));
  if (result.Action == FontAction::Help || result.Action == FontAction::Version) return result;
  result.Fonts = line.Operands;
  if (result.Fonts.empty()) return Refuse(FontMessage(texts, FontMessageId::NoFont));
  if (result.Size == 0) return Refuse(FontMessage(texts, FontMessageId::NoSize));
  // Without a source it would choose nothing, silently.
  if (!result.Macros.empty() && result.CharsFrom.empty())
    return Refuse(FontMessage(texts, FontMessageId::MacroWithoutSource));
  result.Action = FontAction::Make;
  return result;
}

std::vector<std::string> FontUsage(const MessageTexts& texts) {
  std::vector<std::string> lines{FontMessage(texts, FontMessageId::Usage1), FontMessage(texts, FontMessageId::Usage2)};
  for (const FontOption& option : FontOptionTable()) {
    std::string left = "  " + std::string(option.Name);
    if (!option.Alias.empty()) left += ", " + std::string(option.Alias);
    if (!option.Placeholder.empty()) left += " " + std::string(option.Placeholder);
    left.resize(std::max<std::size_t>(left.size() + 1, 22), ' ');
    lines.push_back(left + FontMessage(texts, option.Help));
  }
  lines.push_back(FontMessage(texts, FontMessageId::UsageDefault));
  return lines;
}
