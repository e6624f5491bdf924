#pragma once
#include <cstdint>
#include <vector>

#include "prepare/grey_plane.h"
#include "prepare/options.h"

// Otsu's threshold of the plane's levels: the one that best splits them
// into two classes. A plane of one level gets the middle, 128.
int OtsuThreshold(const GreyPlane& plane);

// One flag a pixel, 1 for black: a level below the threshold is black.
// Each dithering method decides against that same threshold, so pure
// black and pure white stay as they are.
std::vector<std::uint8_t> Quantised(const GreyPlane& plane, int threshold, DitherMethod method);
