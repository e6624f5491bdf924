#include "viewer/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "failures/failures.h"
#include "platform/file_names.h"
#include "runtime/text_file.h"
#include "viewer/view_error.h"

std::string ReadWholeFile(const std::string& name) {
  // The system's own words for a name that leads nowhere.
  std::error_code error;
  static_cast<void>(std::filesystem::status(FileSystemPath(name), error));
  if (error) throw ViewError(ViewMessageId::CannotReadBecause, {name, error.message()});
  if (!IsRegularFile(name)) throw ViewError(ViewMessageId::NotARegularFile, {name});
  std::ifstream in(FileSystemPath(name), std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) throw ViewError(ViewMessageId::CannotRead, {name});
  return bytes;
}

bool NameExists(const std::string& name) {
  std::error_code error;
  static_cast<void>(std::filesystem::status(FileSystemPath(name), error));
  return !error || (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory);
}

void WriteOutputOf(const std::string& input, const std::string& name, const std::string& bytes) {
  try {
    WriteOutputFile(name, {input}, bytes);
  } catch (const EInOutError& failure) {
    throw OutputError(name, failure.Error());
  }
}

void WriteStandardOutput(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    throw OutputError(ViewMessageId::CannotWriteOutput);
  }
}
