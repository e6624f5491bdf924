#include "prepare/quantise.h"

#include <algorithm>
#include <array>
#include <compare>

namespace {

// An unsigned 128-bit number, enough to compare Otsu's scores exactly
// without floating point.
struct Wide {
  std::uint64_t High = 0;
  std::uint64_t Low = 0;
  friend auto operator<=>(const Wide&, const Wide&) = default;
};

Wide Product(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xFFFFFFFF, aHigh = a >> 32, bLow = b & 0xFFFFFFFF, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow, highLow = aHigh * bLow, lowHigh = aLow * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xFFFFFFFF) + (lowHigh & 0xFFFFFFFF);
  return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), (middle << 32) | (lowLow & 0xFFFFFFFF)};
}

// The product of a number below 2^96 and one below 2^32 that stays below
// 2^128.
Wide Product(const Wide& a, std::uint64_t b) {
  const Wide low = Product(a.Low, b);
  return {a.High * b + low.High, low.Low};
}

}  // namespace

// For a split into levels below t (w0 pixels summing to s0) and the rest,
// of n pixels summing to s, the between-class variance times n^2 is
// (s0 n - s w0)^2 / (w0 (n - w0)). With at most 320 x 240 pixels the
// numerator stays below 2^82 and the denominator below 2^31.
int OtsuThreshold(const GreyPlane& plane) {
  std::array<std::uint64_t, 256> histogram{};
  for (const std::uint8_t level : plane.Levels) ++histogram[level];
  const std::uint64_t n = plane.Levels.size();
  std::uint64_t s = 0;
  for (std::uint64_t level = 0; level < 256; ++level) s += level * histogram[level];

  Wide bestNumerator;
  std::uint64_t bestDenominator = 1;
  int lowest = 0, highest = 0;
  std::uint64_t w0 = 0, s0 = 0;
  for (int t = 1; t < 256; ++t) {
    w0 += histogram[t - 1];
    s0 += static_cast<std::uint64_t>(t - 1) * histogram[t - 1];
    if (w0 == 0 || w0 == n) continue;
    const std::uint64_t a = s0 * n, b = s * w0, difference = a > b ? a - b : b - a;
    const Wide numerator = Product(difference, difference);
    const std::uint64_t denominator = w0 * (n - w0);
    const auto order = Product(numerator, bestDenominator) <=> Product(bestNumerator, denominator);
    if (lowest == 0 || order > 0) {
      lowest = highest = t;
      bestNumerator = numerator;
      bestDenominator = denominator;
    } else if (order == 0 && highest == t - 1) {
      highest = t;
    }
  }
  // Levels that no pixel has give equal scores; the middle of such a run
  // lies best between the two classes.
  return lowest == 0 ? 128 : (lowest + highest) / 2;
}

namespace {

std::vector<std::uint8_t> Thresholded(const GreyPlane& plane, int threshold) {
  std::vector<std::uint8_t> black(plane.Levels.size());
  std::transform(plane.Levels.begin(), plane.Levels.end(), black.begin(),
                 [threshold](std::uint8_t level) { return level < threshold; });
  return black;
}

// Bayer's 4 x 4 matrix. Each cell moves the threshold by (2m + 1) * 255 / 32
// - 127.5, held in 64ths, so that at 128 a flat level g lights g / 255 of
// the cells; the moved threshold stays within 1 to 255.
std::vector<std::uint8_t> OrderedDither(const GreyPlane& plane, int threshold) {
  static constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  int cellThresholds[4][4];
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      cellThresholds[y][x] = std::clamp(64 * threshold + 510 * (2 * Bayer[y][x] + 1) - 8160, 64, 64 * 255);
    }
  }
  std::vector<std::uint8_t> black(plane.Levels.size());
  for (std::size_t y = 0; y < plane.Height; ++y) {
    for (std::size_t x = 0; x < plane.Width; ++x) {
      const std::size_t at = y * plane.Width + x;
      black[at] = 64 * plane.Levels[at] < cellThresholds[y % 4][x % 4];
    }
  }
  return black;
}

// A share of a quantisation error passed on to a pixel not yet decided.
struct Share {
  int Dx;
  int Dy;
  int Sixteenths;
};

// Error diffusion in integers, rows left to right. Each pixel's error,
// its level plus what it was passed minus the level it became, goes to its
// neighbours in the shares given; a share off the picture is dropped.
// Shares of sixteenths are truncated, and the last share takes what
// truncation left when the shares add up to the whole error.
template <std::size_t Count>
std::vector<std::uint8_t> Diffused(const GreyPlane& plane, int threshold, const std::array<Share, Count>& shares,
                                   bool keepsWholeError) {
  constexpr std::size_t Rows = 3, Margin = 2;
  const std::size_t stride = plane.Width + 2 * Margin;
  std::vector<int> errors(Rows * stride);
  std::vector<std::uint8_t> black(plane.Levels.size());
  for (std::size_t y = 0; y < plane.Height; ++y) {
    std::fill_n(errors.begin() + (y + Rows - 1) % Rows * stride, stride, 0);
    int* const own = errors.data() + y % Rows * stride + Margin;
    std::array<int*, Count> targets;
    for (std::size_t i = 0; i < Count; ++i) {
      targets[i] = errors.data() + (y + shares[i].Dy) % Rows * stride + Margin + shares[i].Dx;
    }
    for (std::size_t x = 0; x < plane.Width; ++x) {
      const std::size_t at = y * plane.Width + x;
      const int value = plane.Levels[at] + own[x];
      black[at] = value < threshold;
      const int error = value - (black[at] ? 0 : 255);
      int passed = 0;
      for (std::size_t i = 0; i < Count; ++i) {
        const int share = keepsWholeError && i + 1 == Count ? error - passed : error * shares[i].Sixteenths / 16;
        passed += share;
        targets[i][x] += share;
      }
    }
  }
  return black;
}

}  // namespace

std::vector<std::uint8_t> Quantised(const GreyPlane& plane, int threshold, DitherMethod method) {
  switch (method) {
    case DitherMethod::FloydSteinberg:
      return Diffused(plane, threshold, std::array<Share, 4>{{{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}}, true);
    case DitherMethod::Atkinson:
      // Passes on six eighths of the error and drops the rest, by design.
      return Diffused(plane, threshold,
                      std::array<Share, 6>{{{1, 0, 2}, {2, 0, 2}, {-1, 1, 2}, {0, 1, 2}, {1, 1, 2}, {0, 2, 2}}}, false);
    case DitherMethod::Ordered:
      return OrderedDither(plane, threshold);
    case DitherMethod::None:
      break;
  }
  return Thresholded(plane, threshold);
}
