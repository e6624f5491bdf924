#include "viewer/bmp_image.h"

#include <string>

#include "convert/mmp_layout.h"
#include "convert/monomap.h"
#include "platform/bitmap.h"
#include "platform/failures.h"
#include "viewer/view_error.h"

MonoImage ImageFromBmp(std::string_view bytes, bool reverse) {
  TBitmap bitmap;
  try {
    LoadBitmapFromBytes(bitmap, bytes);
  } catch (const EReadError&) {
    throw ViewError("a BMP that ends inside its headers");
  } catch (const Exception&) {
    throw ViewError("a BMP whose headers talvorin cannot read");
  }
  const std::string size =
      "a BMP of " + std::to_string(bitmap.Width) + " x " + std::to_string(bitmap.Height) + " pixels";
  if (bitmap.PixelFormat != TPixelFormat::pf1bit) {
    throw ViewError(size + ", not one bit per pixel: prepare it as a one-bit BMP first");
  }
  if (bitmap.Width > static_cast<std::int32_t>(MmpMaxWidth) ||
      bitmap.Height > static_cast<std::int32_t>(MmpMaxHeight)) {
    throw ViewError(size + ": talvorin takes at most " + std::to_string(MmpMaxWidth) + " x " +
                    std::to_string(MmpMaxHeight));
  }
  return ImageFromValues(MonoMapBytes(bitmap, reverse), std::nullopt);
}
