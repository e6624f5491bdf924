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

// The page's case: a 320 x 240 picture kept at its size.
void PrepareScreen(benchmark::State& state) {
  const RgbaPicture screen = Photo(320, 240);
  PrepareOptions options;
  options.Dither = DitherMethod::Atkinson;
  for (auto _ : state) benchmark::DoNotOptimize(OneBitBmpFile(PreparePicture(screen, options)));
}
BENCHMARK(PrepareScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
