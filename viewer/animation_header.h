#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "viewer/mono_image.h"

// Whether the source text is an animation header: one whose macros give
// the number of frames (#define NAME_FRAMES).
bool IsAnimationHeader(std::string_view source);

// An animation table whose every run talvorin_anim_next can follow without
// reading outside the table or drawing outside its band.
struct AnimationTable {
  std::vector<std::uint8_t> Bytes;
  std::size_t Width = 0;
  std::size_t Height = 0;
  std::size_t Frames = 0;
};

// The table checked: raises ViewError, saying why, for one the player
// cannot trust (cut short, of another version or size, a run reaching out
// of the table or its band, a restart or key frame where none belongs).
AnimationTable CheckedAnimationTable(std::vector<std::uint8_t> bytes);

// One frame as the player drew it, and the rows and columns it changed.
struct PlayedFrame {
  const MonoImage& Image;
  unsigned DurationMs;
  // The changed area: columns [Left, Left + Columns), rows [Top, Top + Rows);
  // empty when nothing changed.
  std::size_t Left, Columns, Top, Rows;
};

// Plays count frames of the checked table with talvorin_anim_next, from the
// first, on past the last to the first again, handing each to show.
void PlayAnimation(const AnimationTable& table, std::size_t count, const std::function<void(const PlayedFrame&)>& show);
