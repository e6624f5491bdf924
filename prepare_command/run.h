#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "prepare/animation_preparation.h"
#include "prepare/options.h"
#include "prepare/picture_error.h"
#include "prepare/picture_rows.h"
#include "prepare_command/messages.h"

// The largest picture the command decodes: 100 megapixels, checked against
// the file's header before any pixel is decoded.
constexpr std::size_t CommandPixelLimit = 100'000'000;

// Decodes the named input picture, handing its rows over as it decodes
// them, with the orientation the file gives. It may hand over a picture
// already reduced where the format allows it cheaply, but never smaller
// than twice ScaledSize of the turned picture. Raises PictureError, and
// refuses a picture with a side of 0 or too large to decode safely before
// sizing anything from it.
using PictureDecoder = std::function<void(const std::string& input, const PrepareOptions& options, PictureRows& rows)>;

// Decodes every frame of the named input, composed as browsers compose
// them, or the input as one frame shown stillDurationMs. Raises as
// PictureDecoder does; answers what damage ended the frames early, if any.
using AnimationDecoder = std::function<std::optional<std::string>(
    const std::string& input, const PrepareOptions& options, unsigned stillDurationMs, AnimationFrames& frames)>;

// What a run of the command comes to; the command line and the page both
// act on it.
struct PrepareOutcome {
  // The exit status: 0 done, 1 failed, 2 a refused command line.
  int Status = 1;
  // Lines without line ends, in the texts' code set. With status 0 and no
  // BMP they answer --help or --version and belong on standard output;
  // otherwise they belong on standard error.
  std::vector<std::string> Messages;
  // The file to write (a BMP, a C header or an XBM file), and where, when
  // the status is 0.
  std::vector<std::uint8_t> File;
  std::string OutputName;
};

// Runs the command on its arguments (the program name not included).
// Without an animation decoder, --animation takes each input's picture
// as one frame.
PrepareOutcome RunPrepare(std::span<const std::string> arguments, const PictureDecoder& decode,
                          const MessageTexts& texts, const AnimationDecoder& animate = {});
