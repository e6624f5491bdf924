#pragma once
#include <cstddef>

// The MMP layout, shared by the tool and the viewer: a header of width and
// height, each 16 bits little-endian, then bands of MmpRowsPerBand rows from
// the top, one byte per column from the left; bit i of a byte of band k is
// row MmpRowsPerBand * k + i.
constexpr std::size_t MmpHeaderBytes = 4;
constexpr int MmpRowsPerBand = 8;

// The largest image the tool converts.
constexpr std::size_t MmpMaxWidth = 320;
constexpr std::size_t MmpMaxHeight = 240;

// Bands for an image of that height: the last one may be partly empty.
constexpr std::size_t MmpBandCount(std::size_t height) { return (height + MmpRowsPerBand - 1) / MmpRowsPerBand; }
