#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "font_command/run.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/file_names.h"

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

// Writes the header through a temporary file beside it, renamed over the
// name at the end, so a failure leaves nothing behind and an old header
// stays whole. Never writes over an input or over anything but a regular
// file.
std::optional<std::string> WriteHeader(const FontOutcome& outcome) {
  const std::string& name = outcome.OutputName;
  for (const std::string& input : outcome.Inputs) {
    if (SameFile(input, name)) return name + ": would write over an input";
  }
  std::error_code error;
  if (std::filesystem::exists(name, error) && !IsRegularFile(name)) {
    return name + ": exists and is not a regular file, so it is not written over";
  }
  std::string temporary = name + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return name + ": cannot write (" + std::strerror(errno) + ")";
  const char* text = outcome.Header.data();
  std::size_t left = outcome.Header.size();
  bool written = true;
  while (left > 0 && written) {
    const ssize_t count = write(descriptor, text, left);
    if (count < 0 && errno == EINTR) continue;
    written = count > 0;
    if (written) {
      text += count;
      left -= static_cast<std::size_t>(count);
    }
  }
  const int number = errno;
  // Readable like any file the user makes, not only by the owner.
  const mode_t mask = umask(0);
  umask(mask);
  written = written && fchmod(descriptor, 0666 & ~mask) == 0;
  written = close(descriptor) == 0 && written;
  if (!written || std::rename(temporary.c_str(), name.c_str()) != 0) {
    const int reason = written ? errno : number;
    std::remove(temporary.c_str());
    return name + ": cannot write (" + std::strerror(reason) + ")";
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
