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

// Changes to the grey before the threshold and the dithering, in this
// order: levels, brightness and contrast, gamma. The defaults change
// nothing.
struct ToneOptions {
  bool AutoLevels = false;    // stretches the 1st to the 99th percentile
  int Black = 0;              // levels: this grey and below become black,
  int White = 255;            // this one and above white; Black < White
  int Brightness = 0;         // -255 to 255, added to every grey
  int Contrast = 0;           // -100 to 100 percent, around the middle grey
  int GammaHundredths = 100;  // 10 to 1000; above 100 lightens the middle greys
  friend bool operator==(const ToneOptions&, const ToneOptions&) = default;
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
  ToneOptions Tone;
  std::optional<int> Threshold;  // 1 to 255; none means Otsu's
  DitherMethod Dither = DitherMethod::None;
  bool Invert = false;
  BackgroundColour Background = BackgroundColour::White;
};
