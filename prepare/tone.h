#pragma once
#include <array>
#include <cstdint>

#include "prepare/grey_plane.h"
#include "prepare/options.h"

// The grey each grey becomes: levels, then brightness and contrast, then
// gamma, each rounded to the nearest grey. Built from integers alone, so
// that every compiler and target gives the same table. With AutoLevels the
// levels are the plane's 1st and 99th percentiles, and a plane of one grey
// is left as it is. Raises std::invalid_argument for a value out of range.
std::array<std::uint8_t, 256> ToneTable(const ToneOptions& tone, const GreyPlane& plane);

// The plane with every grey looked up in its tone table.
GreyPlane Toned(GreyPlane plane, const ToneOptions& tone);
