#include "prepare_command/arguments.h"

#include "prepare_command/option_table.h"
#include "prepare_command/output_name.h"

namespace {

PrepareArguments Refuse(const MessageTexts& texts, MessageId id, std::string_view argument) {
  PrepareArguments refused;
  refused.Refusal = FormatMessage(texts, id, {argument});
  return refused;
}

}  // namespace

PrepareArguments ReadPrepareArguments(std::span<const std::string> arguments, const MessageTexts& texts) {
  PrepareArguments result;
  bool pictureNamed = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
    if (!isOption) {
      if (pictureNamed) return Refuse(texts, MessageId::TwoPictures, argument);
      result.Input = argument;
      pictureNamed = true;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // "--size=128x64" as well as "--size 128x64".
    const std::size_t equals = argument.starts_with("--") ? argument.find('=') : std::string::npos;
    const std::string_view name = std::string_view(argument).substr(0, equals);
    const PrepareOption* option = FindPrepareOption(name);
    if (option == nullptr || (option->Value == OptionValue::None && equals != std::string::npos)) {
      return Refuse(texts, MessageId::UnknownOption, argument);
    }
    std::optional<ReadValue> value{ReadValue{}};
    if (option->Value != OptionValue::None) {
      std::string_view text;
      if (equals != std::string::npos) {
        text = std::string_view(argument).substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        text = arguments[++i];
      } else {
        return Refuse(texts, MessageId::MissingValue, name);
      }
      value = ReadOptionValue(*option, text);
      if (!value) return Refuse(texts, option->Refusal, option->Refusal == MessageId::MissingValue ? name : text);
    }
    option->Set(result, *value);
    if (result.Action == PrepareAction::Help || result.Action == PrepareAction::Version) return result;
  }
  if (!pictureNamed) return Refuse(texts, MessageId::NoPicture, "");
  if (result.Output && NamesOtherPictureFormat(*result.Output)) {
    return Refuse(texts, MessageId::OtherFormatOutput, *result.Output);
  }
  result.Action = PrepareAction::Prepare;
  return result;
}
