#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "prepare/animation_encoder.h"

// Frames drawn by code, in the page layout: still scattered pixels, a box
// moving across, a four-step cycle in the corner (which the encoder
// replays), one frame equal to the one before, and durations that differ.
std::vector<AnimationFrame> FixtureFrames(std::size_t width, std::size_t height, std::size_t count);

// The header an animation is written as: NAME, NAME_WIDTH, NAME_HEIGHT
// and NAME_FRAMES, the table encoded from the frames.
std::string AnimationHeader(const std::string& name, std::size_t width, std::size_t height,
                            const std::vector<AnimationFrame>& frames);
