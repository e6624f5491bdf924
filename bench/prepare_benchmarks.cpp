#include <benchmark/benchmark.h>

#include <cstdint>

#include "prepare/prepare.h"

namespace {

// A photo-sized picture with detail everywhere, so that no step can skip.
RgbaPicture Photo(std::size_t width, std::size_t height) {
  RgbaPicture picture{width, height, std::vector<std::uint8_t>(width * height * 4)};
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < picture.Pixels.size(); i += 4) {
    noise = noise * 1103515245 + 12345;
    picture.Pixels[i] = static_cast<std::uint8_t>(noise >> 16);
    picture.Pixels[i + 1] = static_cast<std::uint8_t>(noise >> 8);
    picture.Pixels[i + 2] = static_cast<std::uint8_t>(noise >> 24);
    picture.Pixels[i + 3] = 255;
  }
  return picture;
}

// The preparation's share of a 4000 x 3000 photo on a 128 x 64 panel.
void PreparePhoto(benchmark::State& state, DitherMethod dither) {
  const RgbaPicture photo = Photo(4000, 3000);
  PrepareOptions options;
  options.Size = PictureSize{128, 64};
  options.Dither = dither;
  for (auto _ : state) benchmark::DoNotOptimize(OneBitBmpFile(PreparePicture(photo, options)));
}
BENCHMARK_CAPTURE(PreparePhoto, floyd_steinberg, DitherMethod::FloydSteinberg)->Unit(benchmark::kMillisecond);

// The page's case: a 320 x 240 picture kept at its size, as it is or with
// every tone option, the automatic levels reading the whole picture.
void PrepareScreen(benchmark::State& state, bool toned) {
  const RgbaPicture screen = Photo(320, 240);
  PrepareOptions options;
  options.Dither = DitherMethod::Atkinson;
  if (toned) options.Tone = {.AutoLevels = true, .Brightness = 10, .Contrast = 20, .GammaHundredths = 220};
  for (auto _ : state) benchmark::DoNotOptimize(OneBitBmpFile(PreparePicture(screen, options)));
}
BENCHMARK_CAPTURE(PrepareScreen, as_it_is, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PrepareScreen, toned, true)->Unit(benchmark::kMicrosecond);

}  // namespace
