#include "prepare_command/run.h"

#include <exception>
#include <new>

#include "command_options/option_messages.h"
#include "prepare/prepare.h"
#include "prepare_command/arguments.h"
#include "prepare_command/image_header.h"
#include "prepare_command/option_table.h"
#include "prepare_command/output_name.h"

namespace {

std::vector<std::string> Usage(const MessageTexts& texts) {
  std::vector<std::string> lines{std::string(Message(texts, MessageId::Usage1)),
                                 std::string(Message(texts, MessageId::Usage2))};
  for (const PrepareOption& option : PrepareOptionTable()) lines.emplace_back(Message(texts, option.Help));
  return lines;
}

std::string FailureMessage(const PictureError& error, const std::string& input, const MessageTexts& texts) {
  MessageId id = MessageId::CorruptPicture;
  switch (error.Kind) {
    case PictureFailure::Unreadable:
      return error.what();
    case PictureFailure::NotAPicture:
      id = MessageId::NotAPicture;
      break;
    case PictureFailure::Unsupported:
      id = MessageId::UnsupportedPicture;
      break;
    case PictureFailure::TooLarge:
      id = MessageId::TooLargePicture;
      break;
    case PictureFailure::Corrupt:
      break;
  }
  return FormatMessage(texts, id, {input, error.what()});
}

// The output's bytes for the kind of file its name asks for.
std::vector<std::uint8_t> OutputFile(const OneBitPicture& picture, const PrepareArguments& command,
                                     const std::string& outputName) {
  const std::string name = command.Name ? *command.Name : ArrayNameFrom(outputName);
  std::string text;
  switch (OutputKindOf(outputName)) {
    case OutputKind::Bmp:
      return OneBitBmpFile(picture);
    case OutputKind::Header:
      text = ImageHeaderText(picture, name, command.Layout.value_or(ImageLayout::Mmp));
      break;
    case OutputKind::Xbm:
      text = XbmFile(picture, name);
      break;
  }
  return {text.begin(), text.end()};
}

PrepareOutcome Failure(std::string message) {
  PrepareOutcome outcome;
  outcome.Messages.push_back(std::move(message));
  return outcome;
}

}  // namespace

PrepareOutcome RunPrepare(std::span<const std::string> arguments, const PictureDecoder& decode,
                          const MessageTexts& texts) {
  const PrepareArguments command = ReadPrepareArguments(arguments, texts);
  PrepareOutcome outcome;
  switch (command.Action) {
    case PrepareAction::Help:
      outcome.Status = 0;
      outcome.Messages = Usage(texts);
      return outcome;
    case PrepareAction::Version:
      outcome.Status = 0;
      outcome.Messages.push_back(FormatMessage(texts, MessageId::Version, {TALVORIN_VERSION}));
      return outcome;
    case PrepareAction::Refuse:
      outcome.Status = 2;
      outcome.Messages = {command.Refusal, TryHelpText(texts, "talvorin-prepare")};
      return outcome;
    case PrepareAction::Prepare:
      break;
  }
  const std::string& input = command.Input;
  outcome.OutputName = command.Output ? *command.Output : PreparedFileName(input);
  try {
    StreamedPreparation preparation(command.Options);
    decode(input, command.Options, preparation);
    // A decoder that hands over no pixels would make an empty BMP.
    if (!preparation.HasPixels()) CheckHasPixels(0, 0);
    const OneBitPicture prepared = preparation.Finish();
    outcome.File = OutputFile(prepared, command, outcome.OutputName);
    outcome.Messages.push_back(
        FormatMessage(texts, MessageId::Written,
                      {outcome.OutputName, std::to_string(prepared.Width), std::to_string(prepared.Height)}));
    outcome.Status = 0;
    return outcome;
  } catch (const PictureError& error) {
    return Failure(FailureMessage(error, input, texts));
  } catch (const std::bad_alloc&) {
    return Failure(FormatMessage(texts, MessageId::OutOfMemory, {input}));
  } catch (const std::exception& error) {
    // Nothing else may escape: in the page it would abort the module.
    return Failure(FormatMessage(texts, MessageId::CannotPrepare, {input, error.what()}));
  } catch (...) {
    return Failure(FormatMessage(texts, MessageId::CannotPrepare, {input, "unknown failure"}));
  }
}
