#include "tests/viewer/animation_fixture.h"

#include "c_header/array_header.h"

namespace {

bool Lit(std::size_t x, std::size_t y, std::size_t frame, std::size_t height) {
  const bool still = (x * 7919 + y * 104729 + x * y * 31) % 5 == 0;
  // Frame 5 repeats frame 4.
  const std::size_t step = frame == 5 ? 4 : frame;
  const bool box = x >= step * 2 && x < step * 2 + 5 && y + 6 >= height / 2 && y < height / 2 + 6;
  const bool cycle = x < 4 && y < 4 && (x + y) % 4 == step % 4;
  return still != (box != cycle);
}

}  // namespace

std::vector<AnimationFrame> FixtureFrames(std::size_t width, std::size_t height, std::size_t count) {
  std::vector<AnimationFrame> frames(count);
  for (std::size_t k = 0; k < count; ++k) {
    frames[k].Pages.assign(width * ((height + 7) / 8), 0);
    frames[k].DurationMs = k % 3 == 0 ? 100 : 30 + 10 * static_cast<unsigned>(k);
    for (std::size_t y = 0; y < height; ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        if (Lit(x, y, k, height)) frames[k].Pages[y / 8 * width + x] |= static_cast<std::uint8_t>(1u << (y % 8));
      }
    }
  }
  return frames;
}

std::string AnimationHeader(const std::string& name, std::size_t width, std::size_t height,
                            const std::vector<AnimationFrame>& frames) {
  return ArrayHeaderText({name,
                          std::to_string(width) + " x " + std::to_string(height) + " pixels, " +
                              std::to_string(frames.size()) + " frames, an animation table for talvorin_anim_next",
                          {{"WIDTH", std::to_string(width)},
                           {"HEIGHT", std::to_string(height)},
                           {"FRAMES", std::to_string(frames.size())}},
                          "use fewer or smaller frames"},
                         EncodeAnimation(width, height, frames));
}
