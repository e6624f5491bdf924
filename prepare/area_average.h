#pragma once
#include "prepare/grey_plane.h"
#include "prepare/options.h"
#include "prepare/picture.h"

// The grey of a rectangle of the picture, composited over the background
// and scaled to the size by area averaging. Every step is integer
// arithmetic, so every compiler and target gives the same levels.
GreyPlane AreaAveragedGrey(const RgbaPicture& picture, const PixelRect& from, PictureSize to,
                           BackgroundColour background);
