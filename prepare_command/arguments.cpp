#include "prepare_command/arguments.h"

#include "command_options/command_line_reader.h"
#include "command_options/option_messages.h"
#include "prepare_command/image_header.h"
#include "prepare_command/option_table.h"
#include "prepare_command/output_name.h"

namespace {

PrepareArguments Refuse(std::string why) {
  PrepareArguments refused;
  refused.Refusal = std::move(why);
  return refused;
}

}  // namespace

PrepareArguments ReadPrepareArguments(std::span<const std::string> arguments, const MessageTexts& texts) {
  const std::span<const PrepareOption> table = PrepareOptionTable();
  const CommandLine line = ReadCommandLine(CommandOptionsOf(table), arguments);
  PrepareArguments result;
  for (const GivenOption& given : line.Options) {
    const PrepareOption& option = table[given.Index];
    const std::optional<ReadValue> value = option.TakesValue() ? ReadOptionValue(option, given.Value) : ReadValue{};
    if (!value) return Refuse(FormatMessage(texts, *option.Refusal, {given.Value}));
    option.Set(result, *value);
  }
  if (line.Problem) return Refuse(OptionProblemText(texts, *line.Problem));
  if (result.Action == PrepareAction::Help || result.Action == PrepareAction::Version) return result;
  if (line.Operands.empty()) return Refuse(FormatMessage(texts, MessageId::NoPicture, {}));
  if (line.Operands.size() > 1 && !result.Animation) {
    return Refuse(FormatMessage(texts, MessageId::TwoPictures, {line.Operands[1]}));
  }
  result.Inputs = line.Operands;
  result.Input = line.Operands.front();
  if (result.DelayMs && !result.Animation) return Refuse(FormatMessage(texts, MessageId::DelayNotAnimation, {}));
  if (result.Animation && (!result.Output || OutputKindOf(*result.Output) != OutputKind::Header)) {
    return Refuse(FormatMessage(texts, MessageId::AnimationOutput, {}));
  }
  if (result.Animation && result.Layout) return Refuse(FormatMessage(texts, MessageId::AnimationLayout, {}));
  if (result.Output && NamesOtherPictureFormat(*result.Output)) {
    return Refuse(FormatMessage(texts, MessageId::OtherFormatOutput, {*result.Output}));
  }
  const OutputKind kind = result.Output ? OutputKindOf(*result.Output) : OutputKind::Bmp;
  if (result.Layout && kind != OutputKind::Header) return Refuse(FormatMessage(texts, MessageId::LayoutNotHeader, {}));
  if (result.Name && kind == OutputKind::Bmp) return Refuse(FormatMessage(texts, MessageId::NameNotHeader, {}));
  if (result.Name && !IsArrayName(*result.Name))
    return Refuse(FormatMessage(texts, MessageId::BadName, {*result.Name}));
  result.Action = PrepareAction::Prepare;
  return result;
}
