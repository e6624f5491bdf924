/*
 * Runs cmake for the workflow tests. An InstalledPackage installs the built tree into its Prefix()
 * when it is constructed and throws if that fails. Configure and Build then point consumer
 * projects at that prefix. Transcript joins a run's standard output and standard error into one
 * text to search, and ExpectedMonoMap builds the byte stream a monochrome picture should turn
 * into.
 */
#include "installed_package.h"

#include <stdexcept>

#ifndef CMAKE_COMMAND
#error "CMAKE_COMMAND names cmake"
#endif

RunResult RunCmake(std::vector<std::string> arguments, const std::string& folder) {
  // The cmake path is prepended, so callers pass only cmake's own arguments.
  arguments.insert(arguments.begin(), CMAKE_COMMAND);
  // Without a locale, as in a fresh container: talvorin's text in a build
  // log is UTF-8.
  return RunProgram(arguments, folder, {.Locale = {}});
}

std::string Transcript(const RunResult& run) { return run.Output + run.Errors; }

InstalledPackage::InstalledPackage() {
  // Prefix() is both the install target and the folder cmake runs in. The constructor throws
  // rather than letting tests run against a half-installed package.
  const RunResult install = RunCmake({"--install", TALVORIN_BINARY_DIR, "--prefix", Prefix()}, Prefix());
  if (install.ExitStatus != 0) throw std::runtime_error("cmake --install failed:\n" + Transcript(install));
}

RunResult InstalledPackage::Configure(const std::string& source, const std::string& build,
                                      const std::vector<std::string>& settings) const {
  // Warnings as errors: the included values must compile cleanly.
  std::vector<std::string> arguments{
      "-S", source, "-B", build, "-DCMAKE_PREFIX_PATH=" + Prefix(), "-DCMAKE_C_FLAGS=-Wall -Wextra -Wpedantic -Werror"};
  // Each setting such as "NAME=text_font" becomes a -D cache entry. A value holding semicolons
  // stays one argument and reaches CMake as a list.
  for (const std::string& setting : settings) arguments.push_back("-D" + setting);
  return RunCmake(arguments, source);
}

RunResult InstalledPackage::Build(const std::string& build) const { return RunCmake({"--build", build}, build); }

std::vector<std::uint8_t> ExpectedMonoMap(int width, int height, const std::function<bool(int x, int y)>& set) {
  // Width and height come first as 16-bit little-endian words, so a width of 300 gives 0x2C,0x01.
  std::vector<std::uint8_t> stream{static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
                                   static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
  // Rows go in bands of eight, each band column by column. Row y of a band is bit y - top, and a
  // last band shorter than eight rows leaves its high bits clear. For a 5 by 10 picture that is 4
  // + 5 + 5 bytes.
  for (int top = 0; top < height; top += 8) {
    for (int x = 0; x < width; ++x) {
      int byte = 0;
      for (int y = top; y < top + 8 && y < height; ++y) byte |= set(x, y) ? 1 << (y - top) : 0;
      stream.push_back(static_cast<std::uint8_t>(byte));
    }
  }
  return stream;
}

std::vector<std::uint8_t> BytesOf(const std::string& text) { return {text.begin(), text.end()}; }
