#include "prepare/area_average.h"

#include <algorithm>

namespace {

// Rec. 601 luma weights (0.299, 0.587, 0.114) in 16-bit fixed point; they
// sum to 65536. Grey is carried as level * 256 until the final rounding.
constexpr std::int32_t RedWeight = 19595, GreenWeight = 38470, BlueWeight = 7471;
constexpr std::int32_t WhiteGrey = 255 * 256;

// The grey of one pixel over the background, less the background's own.
// Compositing over white or black commutes with the luma sum, so it is
// done once, on the grey.
inline std::int32_t GreyOver(const std::uint8_t* pixel, std::int32_t background) {
  const std::int32_t grey = (pixel[0] * RedWeight + pixel[1] * GreenWeight + pixel[2] * BlueWeight + 128) >> 8;
  const std::int32_t alpha = pixel[3];
  if (alpha == 255) return grey - background;
  return (grey * alpha + background * (255 - alpha) + 127) / 255 - background;
}

// The weighted sum of the values of a cover's pixels.
template <typename Cover, typename ValueAt>
std::int64_t CoveredSum(const Cover& cover, std::int64_t innerWeight, ValueAt valueAt) {
  const auto firstWeight = static_cast<std::int64_t>(cover.FirstWeight);
  if (cover.First == cover.Last) return firstWeight * valueAt(cover.First);
  std::int64_t inner = 0;
  for (std::uint64_t i = cover.First + 1; i < cover.Last; ++i) inner += valueAt(i);
  return firstWeight * valueAt(cover.First) + innerWeight * inner +
         static_cast<std::int64_t>(cover.LastWeight) * valueAt(cover.Last);
}

}  // namespace

// How n source pixels of one axis cover m result pixels, in units where a
// source pixel is m long and a result pixel n long: a result pixel takes
// each source pixel it overlaps, weighted by the overlap, so its weights
// sum to n. Source pixels wholly inside weigh m; only the first and the
// last may weigh less.
AreaAverager::AreaAverager(const PixelRect& from, PictureSize to, BackgroundColour background)
    : from_(from),
      to_(to),
      background_(background == BackgroundColour::White ? WhiteGrey : 0),
      columns_(to.Width),
      sums_(to.Width * to.Height),
      rowSums_(to.Width) {
  const std::uint64_t n = from.Width, m = to.Width;
  for (std::uint64_t i = 0; i < m && n > 0; ++i) {
    const std::uint64_t start = i * n, end = start + n;
    Cover& cover = columns_[i];
    cover.First = start / m;
    cover.Last = (end - 1) / m;
    cover.FirstWeight = std::min(end, (cover.First + 1) * m) - start;
    cover.LastWeight = end - std::max(start, cover.Last * m);
  }
}

void AreaAverager::Add(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) {
  if (y < from_.Y || y - from_.Y >= from_.Height || to_.Width == 0 || to_.Height == 0) return;
  const std::size_t count = rgba.size() / 4;
  const std::uint8_t* pixels = rgba.data();
  const auto width = static_cast<std::int64_t>(to_.Width);
  if (step == 1) {
    // A run of pixels, read where it lies: only the result columns it
    // reaches take sums, and only of its own pixels.
    const std::size_t start = std::max(first, from_.X), end = std::min(first + count, from_.X + from_.Width);
    if (start >= end) return;
    const std::uint64_t n = from_.Width, m = to_.Width;
    const std::uint64_t a = start - from_.X, b = end - from_.X;
    const std::size_t firstColumn = static_cast<std::size_t>(a * m / n);
    const std::size_t endColumn = static_cast<std::size_t>((b * m - 1) / n + 1);
    const auto valueAt = [&](std::uint64_t column) {
      return GreyOver(pixels + (from_.X + column - first) * 4, background_);
    };
    // A column's cover cut to the run keeps each pixel's weight.
    const auto weightOf = [&](const Cover& cover, std::uint64_t column) {
      return column == cover.First ? cover.FirstWeight : column == cover.Last ? cover.LastWeight : m;
    };
    for (std::size_t x = firstColumn; x < endColumn; ++x) {
      const Cover& whole = columns_[x];
      Cover cut{std::max(whole.First, a), std::min(whole.Last, b - 1), 0, 0};
      cut.FirstWeight = weightOf(whole, cut.First);
      cut.LastWeight = weightOf(whole, cut.Last);
      rowSums_[x] = CoveredSum(cut, width, valueAt);
    }
    return AddRowSums(y - from_.Y, firstColumn, endColumn);
  }
  // Every few pixels: the others weigh nothing in this row's sums, and come
  // with the row's other parts.
  spread_.assign(from_.Width, 0);
  for (std::size_t i = 0, x = first; i < count; ++i, x += step) {
    if (x >= from_.X && x - from_.X < from_.Width) spread_[x - from_.X] = GreyOver(pixels + i * 4, background_);
  }
  for (std::size_t x = 0; x < to_.Width; ++x) {
    rowSums_[x] = CoveredSum(columns_[x], width, [&](std::uint64_t column) { return spread_[column]; });
  }
  AddRowSums(y - from_.Y, 0, to_.Width);
}

// The row's sums go to each result row it overlaps, weighted by the
// overlap, the same weights as the columns'.
void AreaAverager::AddRowSums(std::uint64_t row, std::size_t firstColumn, std::size_t endColumn) {
  const std::uint64_t n = from_.Height, m = to_.Height;
  const std::uint64_t start = row * m, end = start + m;
  for (std::uint64_t y = start / n; y < to_.Height && y * n < end; ++y) {
    const auto weight = static_cast<std::int64_t>(std::min(end, (y + 1) * n) - std::max(start, y * n));
    std::int64_t* sums = sums_.data() + y * to_.Width;
    for (std::size_t x = firstColumn; x < endColumn; ++x) sums[x] += weight * rowSums_[x];
  }
}

// Averages the gamma-encoded sRGB values as stored, as most picture tools
// do, not linear light: a one-bit result is judged by eye against the
// picture's own look.
GreyPlane AreaAverager::Grey() const {
  GreyPlane result{to_.Width, to_.Height, std::vector<std::uint8_t>(to_.Width * to_.Height)};
  if (from_.Width == 0 || from_.Height == 0) return result;
  const std::int64_t area = static_cast<std::int64_t>(from_.Width) * static_cast<std::int64_t>(from_.Height);
  const std::int64_t denominator = area * 256;
  const std::int64_t background = background_ * area;
  for (std::size_t i = 0; i < sums_.size(); ++i) {
    result.Levels[i] = static_cast<std::uint8_t>((background + sums_[i] + denominator / 2) / denominator);
  }
  return result;
}
