#pragma once
#include <string>

#include "viewer/animation_header.h"

// The checked animation as an animated PNG that plays for ever, as the
// player does: one bit a pixel, lit pixels white as on a panel, each frame
// after the first only the area the player reports as changed, drawn over
// the frame before.
std::string ApngBytes(const AnimationTable& table);
