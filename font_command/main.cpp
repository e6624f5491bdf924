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
#include "font_command/run.h"
#include "messages/write_reasons.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/file_names.h"
#include "runtime/text_file.h"

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& name) {
  std::error_code error;
  static_cast<void>(std::filesystem::status(name, error));
  if (error == std::errc::no_such_file_or_directory) throw UnreadableFile(name + ": no such file");
  if (error) throw UnreadableFile(name + ": cannot read (" + error.message() + ")");
  // A folder, FIFO or device is never opened: it could block or never end.
  if (!IsRegularFile(name)) throw UnreadableFile(name + ": not a regular file");
  std::ifstream in(name, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) throw UnreadableFile(name + ": cannot read (" + std::strerror(errno) + ")");
  return bytes;
}

// Writes the header by the rule of every command's output, or says why not.
std::optional<std::string> WriteHeader(const FontOutcome& outcome) {
  const std::string& name = outcome.OutputName;
  try {
    WriteOutputFile(name, outcome.Inputs, outcome.Header);
  } catch (const EInOutError& failure) {
    switch (failure.Error().Fault) {
      case TFileFault::IsTheInput:
        return name + ": would write over an input";
      case TFileFault::NotAFile:
        return name + ": exists and is not a regular file, so it is not written over";
      default:
        return name + ": cannot write (" + WriteFailureReason(MessageTexts{}, failure.Error()) + ")";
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
  try {
    FontOutcome outcome = RunFont(ProgramArguments(argc, argv), ReadFile);
    if (outcome.Status == 0 && outcome.Header.empty()) {
      WriteLines(stdout, outcome.Messages);
      return std::ferror(stdout) ? 1 : 0;
    }
    if (outcome.Status == 0) {
      if (auto failure = WriteHeader(outcome)) {
        outcome.Messages.push_back("talvorin-font: " + *failure);
        outcome.Status = 1;
      }
    }
    WriteLines(stderr, outcome.Messages);
    return outcome.Status;
  } catch (const std::exception& failure) {
    WriteLines(stderr, {std::string("talvorin-font: ") + failure.what()});
  }
  return 1;
}
