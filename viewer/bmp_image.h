#pragma once
#include <string_view>

#include "viewer/mono_image.h"

// The pixels talvorin would set for a BMP file's bytes: it is loaded and
// packed by talvorin's own code, black pixels set, or with reverse the
// others (/REV). Raises ViewError, saying what it found, for a BMP that
// talvorin would not convert.
MonoImage ImageFromBmp(std::string_view bytes, bool reverse);
