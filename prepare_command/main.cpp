#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/failures.h"
#include "platform/file_names.h"
#include "platform/text_file.h"
#include "prepare_command/decode/decode_file.h"
#include "prepare_command/run.h"

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The system's words for the last failure: CP932 or UTF-8 Japanese from
// the platform for Japanese messages, the C library's English otherwise.
std::string Reason(const MessageTexts& texts, const Exception& failure, int error) {
  return texts.Language == MessageLanguage::Japanese ? failure.Message() : std::strerror(error);
}

std::vector<std::uint8_t> ReadInput(const std::string& name, const MessageTexts& texts) {
  std::error_code error;
  static_cast<void>(std::filesystem::status(name, error));
  if (error == std::errc::no_such_file_or_directory) {
    throw UnreadableInput(FormatMessage(texts, MessageId::NotFound, {name}));
  }
  if (error) throw UnreadableInput(FormatMessage(texts, MessageId::CannotRead, {name, error.message()}));
  // A folder, FIFO or device is never opened: it could block or never end.
  if (!IsRegularFile(name)) throw UnreadableInput(FormatMessage(texts, MessageId::NotAFile, {name}));
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw UnreadableInput(FormatMessage(texts, MessageId::CannotRead, {name, std::strerror(errno)}));
  return bytes;
}

// Writes the BMP, or says why not. It never writes over the input or over
// anything but a regular file, and a failed write leaves nothing behind.
std::optional<std::string> WriteBmp(const std::string& input, const PrepareOutcome& outcome,
                                    const MessageTexts& texts) {
  const std::string& name = outcome.OutputName;
  if (SameFile(input, name)) return FormatMessage(texts, MessageId::SameAsInput, {name});
  std::error_code error;
  if (std::filesystem::exists(name, error) && !IsRegularFile(name)) {
    return FormatMessage(texts, MessageId::OutputNotAFile, {name});
  }
  TTextFile file;
  AssignFile(file, name);
  try {
    Rewrite(file);
    Write(file, {reinterpret_cast<const char*>(outcome.Bmp.data()), outcome.Bmp.size()});
    CloseFile(file);
  } catch (const Exception& failure) {
    const int number = errno;
    Discard(file);
    return FormatMessage(texts, MessageId::CannotWrite, {name, Reason(texts, failure, number)});
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  StartConsole();
  const MessageTexts texts{LanguageOfLocale(Environment("LC_ALL"), Environment("LC_MESSAGES"), Environment("LANG")),
                           ConsoleWantsUtf8()};
  std::string input;
  const PictureDecoder decode = [&](const std::string& name, const PrepareOptions& options) {
    input = name;
    return DecodePictureFile(ReadInput(name, texts), options, CommandPixelLimit);
  };
  try {
    PrepareOutcome outcome = RunPrepare(ProgramArguments(argc, argv), decode, texts);
    if (outcome.Status == 0 && outcome.Bmp.empty()) {
      WriteLines(stdout, outcome.Messages);
      return std::ferror(stdout) ? 1 : 0;
    }
    if (outcome.Status == 0) {
      if (auto failure = WriteBmp(input, outcome, texts)) {
        outcome.Messages = {*failure};
        outcome.Status = 1;
      }
    }
    WriteLines(stderr, outcome.Messages);
    return outcome.Status;
  } catch (const Exception& failure) {
    WriteLines(stderr, {input + ": " + failure.Message()});
  } catch (const std::exception& failure) {
    WriteLines(stderr, {input + ": " + failure.what()});
  }
  return 1;
}
