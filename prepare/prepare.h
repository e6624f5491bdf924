#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "prepare/area_average.h"
#include "prepare/options.h"
#include "prepare/picture.h"
#include "prepare/picture_rows.h"

// The size the turned picture is scaled to before any cropping or padding,
// for a picture of the given size once turned: what its own pixels take in
// the result, except with ScaleMode::None, where nothing is scaled and this
// is the turned size itself. A decoder that can reduce cheaply may hand
// over a picture no smaller than twice this.
PictureSize ScaledSize(PictureSize turned, const PrepareOptions& options);

// The one-bit picture of a decoded picture: composited over the
// background, turned, flipped, scaled, made grey, toned, thresholded or
// dithered, inverted, then centred on the padded area. Never larger than
// the tool's 320 x 240 limit. Raises std::invalid_argument for a size
// outside 1 x 1 to 320 x 240, a threshold outside 1 to 255, a tone option
// out of range, or a picture holding fewer pixels than its size says; any
// number of quarter turns is accepted.
OneBitPicture PreparePicture(const RgbaPicture& picture, const PrepareOptions& options);

// A prepared frame, with what the next frame's preparation compares with.
struct PreparedFrame {
  OneBitPicture Picture;
  GreyPlane Source;                 // the grey before any tone, unplaced
  std::vector<std::uint8_t> Black;  // the bits of Source, unplaced
};

// The same preparation, taking the pixels as a decoder hands them over:
// only sums for the result's pixels are held, never the picture.
class StreamedPreparation final : public PictureRows {
 public:
  // Raises std::invalid_argument for a size or threshold out of range.
  explicit StreamedPreparation(const PrepareOptions& options);
  void Start(PictureSize stored, int orientation) override;
  void Pixels(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) override;
  // True once started with a picture of at least one pixel.
  bool HasPixels() const;
  // The one-bit picture of what was handed over.
  OneBitPicture Finish() const;
  // The same for a frame of an animation after `previous` (none for the
  // first): a pixel whose grey before any tone equals the previous frame's
  // keeps its bit, so that dithering, an automatic threshold or automatic
  // levels never make still parts flicker.
  PreparedFrame FinishAfter(const PreparedFrame* previous) const;

 private:
  PrepareOptions requested_;
  PrepareOptions options_;  // as they act on the stored picture
  PictureSize stored_;
  std::optional<AreaAverager> averager_;
};

// A bottom-up one-bit BMP file of the picture: colour 0 is black (0,0,0),
// colour 1 white (255,255,255).
std::vector<std::uint8_t> OneBitBmpFile(const OneBitPicture& picture);
