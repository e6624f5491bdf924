#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "prepare/grey_plane.h"
#include "prepare/options.h"

// The grey of a rectangle of a picture, composited over the background
// and scaled to the size by area averaging, from pixels handed over in any
// order: whole rows, parts of rows, or every few pixels of a row. Every
// step is integer arithmetic, so the levels never depend on that order, nor
// on the compiler or the target. A pixel never handed over counts as
// transparent; none may be handed over twice.
class AreaAverager {
 public:
  AreaAverager(const PixelRect& from, PictureSize to, BackgroundColour background);

  // count RGBA pixels of row y, at columns first, first + step, ...; those
  // outside the rectangle are passed over.
  void Add(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba);

  GreyPlane Grey() const;

 private:
  struct Cover {
    std::uint64_t First = 0;
    std::uint64_t Last = 0;
    std::uint64_t FirstWeight = 0;
    std::uint64_t LastWeight = 0;
  };
  void AddRowSums(std::uint64_t row, std::size_t firstColumn, std::size_t endColumn);

  PixelRect from_;
  PictureSize to_;
  std::int32_t background_;
  std::vector<Cover> columns_;
  std::vector<std::int64_t> sums_;     // of each result pixel, less the background's
  std::vector<std::int64_t> rowSums_;  // of one source row, each result column's
  std::vector<std::int32_t> spread_;   // one source row's scattered pixels
};
