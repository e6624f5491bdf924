#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "failures/failures.h"
#include "font_command/messages.h"
#include "font_command/run.h"
#include "messages/write_reasons.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "platform/process_texts.h"
#include "runtime/text_file.h"

namespace {

std::vector<std::uint8_t> ReadFile(const MessageTexts& texts, const std::string& name) {
  std::error_code error;
  static_cast<void>(std::filesystem::status(name, error));
  if (error == std::errc::no_such_file_or_directory) {
    throw UnreadableFile(FontMessage(texts, FontMessageId::NotFound, {name}));
  }
  if (error) throw UnreadableFile(FontMessage(texts, FontMessageId::CannotRead, {name, error.message()}));
  // A folder, FIFO or device is never opened: it could block or never end.
  if (!IsRegularFile(name)) throw UnreadableFile(FontMessage(texts, FontMessageId::NotAFile, {name}));
  std::ifstream in(name, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof())
    throw UnreadableFile(FontMessage(texts, FontMessageId::CannotRead, {name, std::strerror(errno)}));
  return bytes;
}

// Writes the header by the rule of every command's output, or says why not.
std::optional<std::string> WriteHeader(const MessageTexts& texts, const FontOutcome& outcome) {
  const std::string& name = outcome.OutputName;
  try {
    WriteOutputFile(name, outcome.Inputs, outcome.Header);
  } catch (const EInOutError& failure) {
    switch (failure.Error().Fault) {
      case TFileFault::IsTheInput:
        return FontMessage(texts, FontMessageId::SameAsInput, {name});
      case TFileFault::NotAFile:
        return FontMessage(texts, FontMessageId::OutputNotAFile, {name});
      default:
        return FontMessage(texts, FontMessageId::CannotWrite, {name, WriteFailureReason(texts, failure.Error())});
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit, or to a closed pipe, then fails as a
  // write, which is reported and cleaned up, instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
  StartConsole();
  const MessageTexts texts = ProcessMessageTexts();
  const auto read = [&texts](const std::string& name) { return ReadFile(texts, name); };
  try {
    FontOutcome outcome = RunFont(ProgramArguments(argc, argv), read, texts);
    if (outcome.Status == 0 && outcome.Header.empty()) {
      WriteLines(stdout, outcome.Messages);
      return std::ferror(stdout) ? 1 : 0;
    }
    if (outcome.Status == 0) {
      if (auto failure = WriteHeader(texts, outcome)) {
        outcome.Messages.push_back("talvorin-font: " + *failure);
        outcome.Status = 1;
      } else {
        outcome.Messages.push_back(outcome.Written);
      }
    }
    WriteLines(stderr, outcome.Messages);
    return outcome.Status;
  } catch (const std::exception& failure) {
    WriteLines(stderr, {std::string("talvorin-font: ") + failure.what()});
  }
  return 1;
}
