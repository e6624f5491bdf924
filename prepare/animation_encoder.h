#pragma once
#include <cstdint>
#include <span>
#include <vector>

// One frame of an animation: its pixels in the page layout (width bytes a
// band of 8 rows, bit 0 on top, bands from the top) and how long it shows.
struct AnimationFrame {
  std::vector<std::uint8_t> Pages;
  unsigned DurationMs = 100;
};

// The animation table that talvorin_anim_next plays (layout in
// docs/animation-format.md): the first frame whole, each later one as the
// change from the frame before, then the change back to the first.
// Bits below the last row carry no pixels and are ignored. Raises
// std::invalid_argument for a size outside 1 x 1 to 320 x 240, no frames or
// more than 65535, a frame of another byte count, or a duration above 65535.
std::vector<std::uint8_t> EncodeAnimation(std::size_t width, std::size_t height,
                                          std::span<const AnimationFrame> frames);
