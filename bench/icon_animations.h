#pragma once
#include <string>
#include <vector>

#include "prepare/animation_encoder.h"

// A typical icon animation of the benchmark, drawn by code so that every
// run sees the same frames.
struct IconAnimation {
  std::string Name;
  int Width = 0, Height = 0;
  std::vector<AnimationFrame> Frames;
};

// The set: a check mark drawn stroke by stroke, a spinner, a walking figure
// and a loading bar, 28 frames of 100 ms each, at size x size pixels.
std::vector<IconAnimation> IconAnimations(int size);

// A 128 x 64 animation in which every pixel changes every frame: a pattern
// and its inverse in turn.
IconAnimation InvertingPanel();
