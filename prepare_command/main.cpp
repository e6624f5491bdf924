#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "failures/failures.h"
#include "picture_decoders/decode_animation.h"
#include "picture_decoders/decode_file.h"
#include "picture_decoders/file_bytes.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/process_texts.h"
#include "prepare_command/run.h"
#include "runtime/text_file.h"

namespace {

PictureError Unreadable(const std::string& message) { return {PictureFailure::Unreadable, message}; }

// The input, opened to be read as it is decoded.
FileBytes OpenInput(const std::string& name, const MessageTexts& texts) {
  std::error_code error;
  static_cast<void>(std::filesystem::status(FileSystemPath(name), error));
  if (error == std::errc::no_such_file_or_directory) {
    throw Unreadable(FormatMessage(texts, MessageId::NotFound, {name}));
  }
  if (error) throw Unreadable(FormatMessage(texts, MessageId::CannotRead, {name, error.message()}));
  // A folder, FIFO or device is never opened: it could block or never end.
  if (!IsRegularFile(name)) throw Unreadable(FormatMessage(texts, MessageId::NotAFile, {name}));
  try {
    return FileBytes(name);
  } catch (const std::system_error& failure) {
    throw Unreadable(FormatMessage(texts, MessageId::CannotRead, {name, failure.code().message()}));
  }
}

// Writes the output file, or says why not.
std::optional<std::string> WriteOutput(const std::vector<std::string>& inputs, const PrepareOutcome& outcome,
                                       const MessageTexts& texts) {
  try {
    WriteOutputFile(outcome.OutputName, inputs,
                    {reinterpret_cast<const char*>(outcome.File.data()), outcome.File.size()});
  } catch (const EInOutError& failure) {
    return OutputFailure(texts, outcome.OutputName, failure.Error());
  }
  return std::nullopt;
}

std::string LastInput(const std::vector<std::string>& inputs) { return inputs.empty() ? "" : inputs.back(); }

}  // namespace

int main(int argc, char** argv) {
  StartConsole();
  const MessageTexts texts = ProcessMessageTexts();
  std::vector<std::string> inputs;
  // Reads the named input with the decoder, each read error said as such.
  const auto read = [&](const std::string& name, const auto& decoder) {
    inputs.push_back(name);
    const FileBytes file = OpenInput(name, texts);
    try {
      return decoder(file);
    } catch (const std::system_error& failure) {
      throw Unreadable(FormatMessage(texts, MessageId::CannotRead, {name, failure.code().message()}));
    }
  };
  const PictureDecoder decode = [&](const std::string& name, const PrepareOptions& options, PictureRows& rows) {
    read(name, [&](const FileBytes& file) { DecodePictureFile(file, options, CommandPixelLimit, rows); });
  };
  const AnimationDecoder animate = [&](const std::string& name, const PrepareOptions& options, unsigned stillMs,
                                       AnimationFrames& frames) {
    return read(name, [&](const FileBytes& file) { return DecodeAnimationFile(file, options, stillMs, frames); });
  };
  try {
    PrepareOutcome outcome = RunPrepare(ProgramArguments(argc, argv), decode, texts, animate);
    if (outcome.Status == 0 && outcome.File.empty()) {
      WriteLines(stdout, outcome.Messages);
      return std::ferror(stdout) ? 1 : 0;
    }
    if (outcome.Status == 0) {
      if (auto failure = WriteOutput(inputs, outcome, texts)) {
        outcome.Messages = {*failure};
        outcome.Status = 1;
      }
    }
    WriteLines(stderr, outcome.Messages);
    return outcome.Status;
  } catch (const Exception& failure) {
    WriteLines(stderr, {LastInput(inputs) + ": " + failure.Message()});
  } catch (const std::exception& failure) {
    WriteLines(stderr, {LastInput(inputs) + ": " + failure.what()});
  }
  return 1;
}
