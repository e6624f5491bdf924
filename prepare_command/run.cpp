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

constexpr unsigned DefaultDelayMs = 100;

// Every frame of the inputs prepared into one header; `input` follows the
// input being read, for the messages.
void PrepareAnimation(const PrepareArguments& command, const PictureDecoder& decode, const AnimationDecoder& animate,
                      const MessageTexts& texts, std::string& input, PrepareOutcome& outcome) {
  AnimationPreparation frames(command.Options);
  const unsigned delay = command.DelayMs.value_or(DefaultDelayMs);
  std::optional<std::string> cut;
  for (const std::string& name : command.Inputs) {
    input = name;
    if (command.Inputs.size() == 1 && animate) {
      cut = animate(name, command.Options, delay, frames);
    } else {
      decode(name, command.Options, frames.NextFrame());
      frames.EndFrame(delay);
    }
  }
  const std::vector<std::uint8_t> table = frames.Table();
  const std::string name = command.Name ? *command.Name : ArrayNameFrom(outcome.OutputName);
  const std::string text = AnimationHeaderText(frames.Size(), frames.Count(), name, table);
  outcome.File.assign(text.begin(), text.end());
  const std::string count = std::to_string(frames.Count());
  if (cut) outcome.Messages.push_back(FormatMessage(texts, MessageId::CutAnimation, {input, count, *cut}));
  outcome.Messages.push_back(FormatMessage(
      texts, MessageId::WrittenAnimation,
      {outcome.OutputName, std::to_string(frames.Size().Width), std::to_string(frames.Size().Height), count}));
}

}  // namespace

PrepareOutcome RunPrepare(std::span<const std::string> arguments, const PictureDecoder& decode,
                          const MessageTexts& texts, const AnimationDecoder& animate) {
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
  std::string input = command.Input;
  outcome.OutputName = command.Output ? *command.Output : PreparedFileName(input);
  try {
    if (command.Animation) {
      PrepareAnimation(command, decode, animate, texts, input, outcome);
      outcome.Status = 0;
      return outcome;
    }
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
