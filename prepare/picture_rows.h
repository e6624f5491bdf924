#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "prepare/options.h"
#include "prepare/picture.h"

// Where a decoder puts the pixels it decodes, as it decodes them: the size
// first, then rows, parts of rows or every few pixels of a row, in any
// order. A pixel never handed over is transparent; none is handed over
// twice.
class PictureRows {
 public:
  virtual ~PictureRows() = default;
  // Once, before any pixel: the size as stored, and the EXIF orientation
  // (1 to 8) that says how the stored picture is meant to be seen.
  virtual void Start(PictureSize stored, int orientation) = 0;
  // RGBA pixels of row y, at columns first, first + step, ...
  virtual void Pixels(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) = 0;
  void Row(std::size_t y, std::span<const std::uint8_t> rgba) { Pixels(y, 0, 1, rgba); }
};

// Hands a whole picture over row by row.
void HandOver(const RgbaPicture& picture, int orientation, PictureRows& rows);
