#pragma once
#include <cstddef>
#include <optional>

enum class ScaleMode { Fit, Stretch, None };
enum class DitherMethod { None, FloydSteinberg, Atkinson, Ordered };
enum class BackgroundColour { White, Black };

struct PictureSize {
  std::size_t Width = 0;
  std::size_t Height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// How a picture becomes a one-bit picture. The defaults are those of a
// command line without options.
struct PrepareOptions {
  // The area to fit, stretch or crop into and to pad to; without one the
  // picture keeps its size, and one larger than the tool's limit is
  // reduced to fit it (Fit, Stretch) or cropped (None).
  std::optional<PictureSize> Size;
  ScaleMode Scale = ScaleMode::Fit;
  int QuarterTurns = 0;  // clockwise, 0 to 3
  bool FlipX = false;    // of the turned picture
  bool FlipY = false;
  std::optional<int> Threshold;  // 1 to 255; none means Otsu's
  DitherMethod Dither = DitherMethod::None;
  bool Invert = false;
  BackgroundColour Background = BackgroundColour::White;
};
