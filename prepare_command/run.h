#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "prepare/options.h"
#include "prepare/picture_rows.h"
#include "prepare_command/messages.h"

// Decodes the named input picture, handing its rows over as it decodes
// them, with the orientation the file gives. It may hand over a picture
// already reduced where the format allows it cheaply, but never smaller
// than twice ScaledSize of the turned picture. Raises PictureError (or
// DecodeError, which says what kind of failure), and refuses a picture too
// large to decode safely before decoding pixels.
using PictureDecoder = std::function<void(const std::string& input, const PrepareOptions& options, PictureRows& rows)>;

// Raised by a decoder when the input cannot be read at all (not a regular
// file, a failed read); its text is the whole message.
class UnreadableInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a run of the command comes to; the command line and the page both
// act on it.
struct PrepareOutcome {
  // The exit status: 0 done, 1 failed, 2 a refused command line.
  int Status = 1;
  // Lines without line ends, in the texts' code set. With status 0 and no
  // BMP they answer --help or --version and belong on standard output;
  // otherwise they belong on standard error.
  std::vector<std::string> Messages;
  // The file to write, and where, when the status is 0.
  std::vector<std::uint8_t> Bmp;
  std::string OutputName;
};

// Runs the command on its arguments (the program name not included).
PrepareOutcome RunPrepare(std::span<const std::string> arguments, const PictureDecoder& decode,
                          const MessageTexts& texts);
