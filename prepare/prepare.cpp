#include "prepare/prepare.h"

#include <algorithm>
#include <stdexcept>

#include "convert/mmp_layout.h"
#include "prepare/area_average.h"
#include "prepare/orientation.h"
#include "prepare/quantise.h"
#include "prepare/tone.h"

namespace {

constexpr PictureSize LargestSize{MmpMaxWidth, MmpMaxHeight};

// The area the picture goes into: the size asked for, or the largest.
PictureSize AreaOf(const PrepareOptions& options) {
  if (!options.Size) return LargestSize;
  const PictureSize size = *options.Size;
  if (size.Width == 0 || size.Height == 0 || size.Width > LargestSize.Width || size.Height > LargestSize.Height) {
    throw std::invalid_argument("the size must be from 1 x 1 to 320 x 240");
  }
  return size;
}

void CheckThreshold(const PrepareOptions& options) {
  if (options.Threshold && (*options.Threshold < 1 || *options.Threshold > 255)) {
    throw std::invalid_argument("the threshold must be from 1 to 255");
  }
}

// A side in proportion, rounded half up, never below one pixel.
std::size_t Proportional(std::size_t side, std::size_t times, std::size_t over) {
  return std::max<std::size_t>(1, (std::uint64_t{side} * times * 2 + over) / (std::uint64_t{over} * 2));
}

PictureSize FittedSize(PictureSize turned, PictureSize area) {
  if (turned.Width == 0 || turned.Height == 0) return {0, 0};
  if (std::uint64_t{turned.Width} * area.Height <= std::uint64_t{turned.Height} * area.Width) {
    return {Proportional(turned.Width, area.Height, turned.Height), area.Height};
  }
  return {area.Width, Proportional(turned.Height, area.Width, turned.Width)};
}

bool FitsIn(PictureSize size, PictureSize area) { return size.Width <= area.Width && size.Height <= area.Height; }

// Where the picture's pixels come from and go to.
struct Placement {
  PictureSize Result;  // the whole result, padding included
  PixelRect Taken;     // of the turned picture
  PictureSize Scaled;  // what Taken is scaled to
  PictureSize Offset;  // of the scaled pixels in the result
};

Placement PlacementOf(PictureSize turned, const PrepareOptions& options) {
  const PictureSize area = AreaOf(options);
  Placement placement;
  placement.Taken = {0, 0, turned.Width, turned.Height};
  if (options.Scale == ScaleMode::None) {
    const PictureSize kept{std::min(turned.Width, area.Width), std::min(turned.Height, area.Height)};
    placement.Taken = {(turned.Width - kept.Width) / 2, (turned.Height - kept.Height) / 2, kept.Width, kept.Height};
    placement.Scaled = kept;
  } else if (!options.Size) {
    placement.Scaled = FitsIn(turned, area) ? turned : FittedSize(turned, area);
  } else if (options.Scale == ScaleMode::Stretch && turned.Width > 0 && turned.Height > 0) {
    placement.Scaled = area;
  } else {
    placement.Scaled = FittedSize(turned, area);
  }
  placement.Result = options.Size ? area : placement.Scaled;
  placement.Offset = {(placement.Result.Width - placement.Scaled.Width) / 2,
                      (placement.Result.Height - placement.Scaled.Height) / 2};
  return placement;
}

void CheckPixels(const RgbaPicture& picture) {
  const std::uint64_t pixels = std::uint64_t{picture.Width} * picture.Height;
  if ((picture.Height != 0 && pixels / picture.Height != picture.Width) || pixels > picture.Pixels.size() / 4) {
    throw std::invalid_argument("the picture holds fewer pixels than its size says");
  }
}

}  // namespace

PictureSize ScaledSize(PictureSize turned, const PrepareOptions& options) {
  const Placement placement = PlacementOf(turned, options);
  // The picture is cropped after scaling; without scaling it is all needed.
  return options.Scale == ScaleMode::None ? turned : placement.Scaled;
}

OneBitPicture PreparePicture(const RgbaPicture& picture, const PrepareOptions& options) {
  CheckPixels(picture);
  StreamedPreparation preparation(options);
  HandOver(picture, 1, preparation);
  return preparation.Finish();
}

StreamedPreparation::StreamedPreparation(const PrepareOptions& options) : requested_(options), options_(options) {
  CheckThreshold(options);
  static_cast<void>(AreaOf(options));
}

// Scaling in the source's own orientation takes it row by row as stored;
// area averaging gives the same levels either way round.
void StreamedPreparation::Start(PictureSize stored, int orientation) {
  options_ = SeenFromStored(requested_, orientation);
  stored_ = stored;
  const Placement placement = PlacementOf(TurnedSize(stored, options_.QuarterTurns), options_);
  averager_.emplace(SourceRect(placement.Taken, stored, options_), TurnedSize(placement.Scaled, options_.QuarterTurns),
                    options_.Background);
}

void StreamedPreparation::Pixels(std::size_t y, std::size_t first, std::size_t step,
                                 std::span<const std::uint8_t> rgba) {
  if (averager_) averager_->Add(y, first, step, rgba);
}

bool StreamedPreparation::HasPixels() const { return averager_ && stored_.Width > 0 && stored_.Height > 0; }

OneBitPicture StreamedPreparation::Finish() const { return FinishAfter(nullptr).Picture; }

PreparedFrame StreamedPreparation::FinishAfter(const PreparedFrame* previous) const {
  const PrepareOptions& options = options_;
  const Placement placement = PlacementOf(TurnedSize(stored_, options.QuarterTurns), options);
  PreparedFrame frame;
  frame.Source = Oriented(averager_ ? averager_->Grey() : GreyPlane{}, options);
  const GreyPlane grey = Toned(frame.Source, options.Tone);

  const int threshold = options.Threshold ? *options.Threshold : OtsuThreshold(grey);
  std::vector<std::uint8_t>& black = frame.Black;
  black = Quantised(grey, threshold, options.Dither);
  if (options.Invert) {
    for (std::uint8_t& pixel : black) pixel ^= 1;
  }
  if (previous && previous->Black.size() == black.size() && previous->Source.Width == grey.Width) {
    for (std::size_t i = 0; i < black.size(); ++i) {
      if (previous->Source.Levels[i] == frame.Source.Levels[i]) black[i] = previous->Black[i];
    }
  }

  OneBitPicture& result = frame.Picture;
  result = {placement.Result.Width, placement.Result.Height, {}};
  result.Black.assign(result.Width * result.Height, options.Background == BackgroundColour::Black ? 1 : 0);
  for (std::size_t y = 0; y < grey.Height; ++y) {
    std::copy_n(black.begin() + y * grey.Width, grey.Width,
                result.Black.begin() + (placement.Offset.Height + y) * result.Width + placement.Offset.Width);
  }
  return frame;
}
