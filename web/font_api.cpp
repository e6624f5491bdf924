// talvorin-font inside the page: the command's own run, over files that
// the page hands in rather than a file system.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "answer.h"
#include "font_command/run.h"
#include "packed_strings.h"

namespace {

std::uint32_t Number(const std::uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The files packed one after another: a name ended by a NUL, its size as a
// 32-bit little-endian number, its bytes.
std::map<std::string, std::vector<std::uint8_t>> Files(const std::uint8_t* packed, int count) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (int i = 0; i < count; ++i) {
    const std::string name(reinterpret_cast<const char*>(packed));
    packed += name.size() + 1;
    const std::uint32_t size = Number(packed);
    packed += 4;
    files[name].assign(packed, packed + size);
    packed += size;
  }
  return files;
}

}  // namespace

extern "C" {

// Runs talvorin-font on its arguments, with the files it may read. Answers
// the status, the messages each ended by a line feed, the header and its
// file name.
EMSCRIPTEN_KEEPALIVE std::uint8_t* MakeFont(const char* arguments, int count, const std::uint8_t* files,
                                            int fileCount) {
  const auto given = Files(files, fileCount);
  const auto read = [&](const std::string& name) {
    const auto file = given.find(name);
    if (file == given.end()) throw UnreadableFile(name + ": no such file");
    return file->second;
  };
  FontOutcome outcome;
  try {
    // The page's text panel speaks English.
    outcome = RunFont(PackedStrings(arguments, count), read, MessageTexts{});
    // As the command says once it has written the header; the page offers it.
    if (outcome.Status == 0 && !outcome.Header.empty()) outcome.Messages.push_back(outcome.Written);
  } catch (const std::exception& failure) {
    // As the command's main reports what the run itself does not.
    outcome.Messages = {std::string("talvorin-font: ") + failure.what()};
  }
  Answer answer;
  answer.Number(static_cast<std::size_t>(outcome.Status));
  answer.Lines(outcome.Messages);
  answer.Text(outcome.Header);
  answer.Text(outcome.OutputName);
  return answer.Release();
}
}
