#include "viewer/bmp_image.h"

#include <string>

#include "convert/mmp_layout.h"
#include "convert/monomap.h"
#include "failures/failures.h"
#include "runtime/bitmap.h"
#include "viewer/view_error.h"

MonoImage ImageFromBmp(std::string_view bytes, bool reverse) {
  TBitmap bitmap;
  try {
    LoadBitmapFromBytes(bitmap, bytes);
  } catch (const EReadError&) {
    throw ViewError(ViewMessageId::BmpCutShort);
  } catch (const Exception&) {
    throw ViewError(ViewMessageId::BmpUnreadable);
  }
  const std::string width = std::to_string(bitmap.Width);
  const std::string height = std::to_string(bitmap.Height);
  if (bitmap.PixelFormat != TPixelFormat::pf1bit) throw ViewError(ViewMessageId::BmpNotOneBit, {width, height});
  if (bitmap.Width > static_cast<std::int32_t>(MmpMaxWidth) ||
      bitmap.Height > static_cast<std::int32_t>(MmpMaxHeight)) {
    throw ViewError(ViewMessageId::BmpTooLarge,
                    {width, height, std::to_string(MmpMaxWidth), std::to_string(MmpMaxHeight)});
  }
  return ImageFromValues(MonoMapBytes(bitmap, reverse), std::nullopt);
}
