#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "messages/message_language.h"

// Reads a named file whole. Raises UnreadableFile, whose text is the whole
// message, when it cannot.
using FileReader = std::function<std::vector<std::uint8_t>(const std::string& name)>;

class UnreadableFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a run of the command comes to.
struct FontOutcome {
  // The exit status: 0 done, 1 failed, 2 a refused command line.
  int Status = 1;
  // Lines without line ends, in UTF-8. With status 0 and no header they
  // answer --help or --version and belong on standard output; otherwise on
  // standard error.
  std::vector<std::string> Messages;
  // The header to write, and where, when the status is 0.
  std::string Header;
  std::string OutputName;
  // The files read, which the header must not be written over.
  std::vector<std::string> Inputs;
  // The line to add once the header is written: its characters, bytes and
  // the characters none of the fonts has.
  std::string Written;
};

// Messages come in the texts' language.
FontOutcome RunFont(std::span<const std::string> arguments, const FileReader& read, const MessageTexts& texts);
