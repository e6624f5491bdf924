#include "viewer/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/file_names.h"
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

void WriteWholeFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw OutputError("cannot write " + name);
}

void WriteStandardOutput(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    throw OutputError("cannot write to standard output");
  }
}
