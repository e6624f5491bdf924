#pragma once
// The format decoders behind DecodePictureFile.
#include <cstddef>
#include <cstdint>
#include <span>

#include "prepare/options.h"
#include "prepare/picture.h"

// Raises DecodeError for an empty picture or one of more than maxPixels.
void CheckPixelBudget(std::size_t width, std::size_t height, std::size_t maxPixels);

RgbaPicture DecodePng(std::span<const std::uint8_t> file, std::size_t maxPixels);
RgbaPicture DecodeJpeg(std::span<const std::uint8_t> file, const PrepareOptions& options, std::size_t maxPixels);
RgbaPicture DecodeGif(std::span<const std::uint8_t> file, std::size_t maxPixels);
RgbaPicture DecodeWebp(std::span<const std::uint8_t> file, std::size_t maxPixels);
