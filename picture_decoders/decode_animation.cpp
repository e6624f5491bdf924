/*
 * Hands over an animated file's frames through its format's frame decoder, or decodes it as one
 * still frame when that decoder finds no animation.
 */
#include "picture_decoders/decode_animation.h"

#include "picture_decoders/decode_file.h"
#include "picture_decoders/decoders.h"

namespace {

// Whether the file was read as an animation.
bool DecodeFrames(const ByteSource& file, PictureFormat format, AnimationFrames& frames) {
  // GIF always counts as animated, so a single image gives one frame.
  switch (format) {
    case PictureFormat::Gif:
      DecodeGifFrames(file, AnimationCanvasLimit, frames);
      return true;
    case PictureFormat::Webp:
      return DecodeWebpFrames(file, AnimationCanvasLimit, frames);
    case PictureFormat::Png:
      return DecodeApngFrames(file, AnimationCanvasLimit, frames);
    case PictureFormat::Jpeg:
    case PictureFormat::Bmp:
      break;
  }
  return false;
}

}  // namespace

std::optional<std::string> DecodeAnimationFile(const ByteSource& file, const PrepareOptions& options,
                                               unsigned stillDurationMs, AnimationFrames& frames) {
  const std::optional<PictureFormat> format = FormatOf(file);
  if (!format) throw PictureError(PictureFailure::NotAPicture, "");
  try {
    if (DecodeFrames(file, *format, frames)) return std::nullopt;
  } catch (const PictureError& error) {
    // A frame cut or damaged halfway is left out, as browsers leave it.
    if (error.Kind != PictureFailure::Corrupt || frames.Count() == 0) throw;
    // The message goes back to the caller, and the frames before the damage stay handed over.
    return std::string(error.what());
  }
  // JPEG, BMP, and PNG or WebP without animation, become one frame of stillDurationMs.
  DecodePictureFile(file, options, static_cast<std::size_t>(AnimationPixelLimit), frames.NextFrame());
  frames.EndFrame(stillDurationMs);
  return std::nullopt;
}
