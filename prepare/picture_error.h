#pragma once
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Why a picture could not be decoded, so that the command can word it.
enum class PictureFailure {
  NotAPicture,  // none of the formats read
  Unsupported,  // a feature no reader here supports, as opposed to damage
  Corrupt,      // damaged or cut short
  TooLarge,     // more pixels than may be decoded
  Unreadable,   // the input cannot be read at all; the detail is the whole message
};

// A picture that cannot be decoded: the kind of failure, and the reader's
// own detail.
class PictureError : public std::runtime_error {
 public:
  PictureError(PictureFailure kind, const std::string& detail) : std::runtime_error(detail), Kind(kind) {}
  PictureFailure Kind;
};

// Raises a Corrupt PictureError for a picture with a side of 0.
void CheckHasPixels(std::uint64_t width, std::uint64_t height);

// Raises PictureError for a picture with a side of 0 or of more than
// maxPixels pixels. Every reader calls it, or checks as much, before it
// sizes anything from the header's width or height.
void CheckPixelBudget(std::uint64_t width, std::uint64_t height, std::size_t maxPixels);
