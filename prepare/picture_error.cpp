#include "prepare/picture_error.h"

void CheckHasPixels(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) throw PictureError(PictureFailure::Corrupt, "the picture has no pixels");
}

void CheckPixelBudget(std::uint64_t width, std::uint64_t height, std::size_t maxPixels) {
  CheckHasPixels(width, height);
  if (width > maxPixels / height) {
    throw PictureError(PictureFailure::TooLarge, std::to_string(width) + " x " + std::to_string(height) +
                                                     " pixels, more than " + std::to_string(maxPixels));
  }
}
