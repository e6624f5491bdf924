#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "c_header/array_header.h"
#include "prepare/image_layout.h"
#include "prepare/options.h"
#include "prepare/picture.h"

// The array's name from the output file's name: its stem, other
// characters as "_", and "image_" before a stem that starts with a digit;
// "image" for a stem with no letter or digit.
std::string ArrayNameFrom(std::string_view outputName);

// The C header of a prepared picture: the array `name` in the layout, with
// NAME_WIDTH and NAME_HEIGHT, in flash on AVR and under SDCC.
std::string ImageHeaderText(const OneBitPicture& picture, const std::string& name, ImageLayout layout);

// The C header of an animation's table: the array `name`, with
// NAME_WIDTH, NAME_HEIGHT and NAME_FRAMES, in flash on AVR and under SDCC.
std::string AnimationHeaderText(PictureSize size, std::size_t frames, const std::string& name,
                                const std::vector<std::uint8_t>& table);
