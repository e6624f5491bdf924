#pragma once
// The format decoders behind DecodePictureFile. Each raises PictureError
// and checks the size its header gives with CheckPixelBudget before it
// sizes anything from it.
#include <cstddef>

#include "prepare/animation_preparation.h"
#include "prepare/byte_source.h"
#include "prepare/options.h"
#include "prepare/picture_error.h"
#include "prepare/picture_rows.h"

void DecodePng(const ByteSource& file, std::size_t maxPixels, PictureRows& rows);
void DecodeJpeg(const ByteSource& file, const PrepareOptions& options, std::size_t maxPixels, PictureRows& rows);
void DecodeGif(const ByteSource& file, std::size_t maxPixels, PictureRows& rows);
void DecodeWebp(const ByteSource& file, std::size_t maxPixels, PictureRows& rows);

// The frames of an animated file, composed as browsers compose them, each
// canvas at most maxPixels pixels. Those for WebP and PNG answer false,
// having handed over nothing, for a file that is not animated.
void DecodeGifFrames(const ByteSource& file, std::size_t maxPixels, AnimationFrames& frames);
bool DecodeWebpFrames(const ByteSource& file, std::size_t maxPixels, AnimationFrames& frames);
bool DecodeApngFrames(const ByteSource& file, std::size_t maxPixels, AnimationFrames& frames);
