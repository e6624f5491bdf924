#include "prepare/area_average.h"

#include <algorithm>

namespace {

// Rec. 601 luma weights (0.299, 0.587, 0.114) in 16-bit fixed point; they
// sum to 65536. Grey is carried as level * 256 until the final rounding.
constexpr std::uint32_t RedWeight = 19595, GreenWeight = 38470, BlueWeight = 7471;
constexpr std::uint32_t WhiteGrey = 255 * 256;

// The grey of one pixel over the background. Compositing over white or
// black commutes with the luma sum, so it is done once, on the grey.
inline std::uint32_t GreyOf(const std::uint8_t* pixel, std::uint32_t background) {
  const std::uint32_t grey = (pixel[0] * RedWeight + pixel[1] * GreenWeight + pixel[2] * BlueWeight + 128) >> 8;
  const std::uint32_t alpha = pixel[3];
  if (alpha == 255) return grey;
  return (grey * alpha + background * (255 - alpha) + 127) / 255;
}

// How n source pixels of one axis cover m result pixels, in units where a
// source pixel is m long and a result pixel n long: a result pixel takes
// each source pixel it overlaps, weighted by the overlap, so its weights
// sum to n. Source pixels wholly inside weigh m; only the first and the
// last may weigh less.
struct Cover {
  std::uint64_t First = 0;
  std::uint64_t Last = 0;
  std::uint64_t FirstWeight = 0;
  std::uint64_t LastWeight = 0;
};

std::vector<Cover> AxisCovers(std::uint64_t n, std::uint64_t m) {
  std::vector<Cover> covers(m);
  for (std::uint64_t i = 0; i < m; ++i) {
    const std::uint64_t start = i * n, end = start + n;
    Cover& cover = covers[i];
    cover.First = start / m;
    cover.Last = (end - 1) / m;
    cover.FirstWeight = std::min(end, (cover.First + 1) * m) - start;
    cover.LastWeight = end - std::max(start, cover.Last * m);
  }
  return covers;
}

// The weighted sum of the values of a cover's pixels.
template <typename ValueAt>
std::uint64_t CoveredSum(const Cover& cover, std::uint64_t innerWeight, ValueAt valueAt) {
  if (cover.First == cover.Last) return cover.FirstWeight * valueAt(cover.First);
  std::uint64_t inner = 0;
  for (std::uint64_t i = cover.First + 1; i < cover.Last; ++i) inner += valueAt(i);
  return cover.FirstWeight * valueAt(cover.First) + innerWeight * inner + cover.LastWeight * valueAt(cover.Last);
}

}  // namespace

// Averages the gamma-encoded sRGB values as stored, as most picture tools
// do, not linear light: a one-bit result is judged by eye against the
// picture's own look.
GreyPlane AreaAveragedGrey(const RgbaPicture& picture, const PixelRect& from, PictureSize to,
                           BackgroundColour background) {
  GreyPlane result{to.Width, to.Height, std::vector<std::uint8_t>(to.Width * to.Height)};
  if (result.Levels.empty() || from.Width == 0 || from.Height == 0) return result;
  const std::uint32_t backgroundGrey = background == BackgroundColour::White ? WhiteGrey : 0;
  const std::vector<Cover> columns = AxisCovers(from.Width, to.Width);
  const std::vector<Cover> rows = AxisCovers(from.Height, to.Height);
  const std::uint64_t denominator = std::uint64_t{from.Width} * from.Height * 256;

  // Each source row's horizontal sums, kept for the next result row, which
  // starts where this one ends.
  std::vector<std::uint64_t> rowSums(to.Width), sums(to.Width);
  std::uint64_t rowInSums = ~std::uint64_t{0};
  const auto sumsOfRow = [&](std::uint64_t row) -> const std::vector<std::uint64_t>& {
    if (row != rowInSums) {
      const std::uint8_t* pixels = picture.Pixels.data() + ((from.Y + row) * picture.Width + from.X) * 4;
      for (std::size_t x = 0; x < to.Width; ++x) {
        rowSums[x] = CoveredSum(columns[x], to.Width,
                                [&](std::uint64_t column) { return GreyOf(pixels + column * 4, backgroundGrey); });
      }
      rowInSums = row;
    }
    return rowSums;
  };

  for (std::size_t y = 0; y < to.Height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const Cover& cover = rows[y];
    for (std::uint64_t row = cover.First; row <= cover.Last; ++row) {
      const std::uint64_t weight = row == cover.First  ? cover.FirstWeight
                                   : row == cover.Last ? cover.LastWeight
                                                       : to.Height;
      const std::vector<std::uint64_t>& rowSum = sumsOfRow(row);
      for (std::size_t x = 0; x < to.Width; ++x) sums[x] += weight * rowSum[x];
    }
    std::uint8_t* levels = result.Levels.data() + y * to.Width;
    for (std::size_t x = 0; x < to.Width; ++x) {
      levels[x] = static_cast<std::uint8_t>((sums[x] + denominator / 2) / denominator);
    }
  }
  return result;
}
