#pragma once
#include <optional>
#include <string>

#include "prepare/animation_preparation.h"
#include "prepare/byte_source.h"
#include "prepare/options.h"

// Hands over every frame of an animated GIF, PNG or WebP file, composed as
// browsers compose them; any other picture, or one that is not animated,
// is one frame of stillDurationMs. Raises PictureError; a file damaged
// after at least one whole frame gives the whole frames before the damage,
// and the answer says what the damage was.
std::optional<std::string> DecodeAnimationFile(const ByteSource& file, const PrepareOptions& options,
                                               unsigned stillDurationMs, AnimationFrames& frames);
