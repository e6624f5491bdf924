#include "prepare/tone.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace {

// Fixed point with 30 fraction bits: squares of numbers below 2 stay
// within 64 bits.
constexpr int FractionBits = 30;
constexpr std::uint64_t One = std::uint64_t{1} << FractionBits;

// log2 of a whole number from 1 on: the whole part from its top bit, the
// fraction one bit at a time by squaring what is left.
std::uint64_t Log2(std::uint32_t value) {
  const int whole = std::bit_width(value) - 1;
  std::uint64_t mantissa = (std::uint64_t{value} << FractionBits) >> whole;  // 1 to 2
  std::uint64_t result = std::uint64_t(whole) << FractionBits;
  for (int bit = FractionBits - 1; bit >= 0; --bit) {
    mantissa = (mantissa * mantissa) >> FractionBits;
    if (mantissa >= 2 * One) {
      mantissa >>= 1;
      result += std::uint64_t{1} << bit;
    }
  }
  return result;
}

constexpr std::uint64_t SquareRoot(std::uint64_t value) {
  std::uint64_t root = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (value >= root + bit) {
      value -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return root;
}

// 2^-(2^-k) for k from 1: each the square root of the one before.
constexpr std::array<std::uint64_t, FractionBits> HalvingRoots = [] {
  std::array<std::uint64_t, FractionBits> roots{};
  std::uint64_t root = One / 2;
  for (std::uint64_t& each : roots) each = root = SquareRoot(root << FractionBits);
  return roots;
}();

// 2^-exponent for an exponent from 0 on.
std::uint64_t Exp2Negative(std::uint64_t exponent) {
  const std::uint64_t whole = exponent >> FractionBits;
  if (whole >= FractionBits) return 0;
  std::uint64_t result = One;
  for (int k = 1; k <= FractionBits; ++k) {
    if ((exponent >> (FractionBits - k)) & 1) result = (result * HalvingRoots[k - 1]) >> FractionBits;
  }
  return result >> whole;
}

int FloorDivide(int numerator, int denominator) {
  const int quotient = numerator / denominator;
  return numerator % denominator < 0 ? quotient - 1 : quotient;
}

std::uint8_t Grey(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

void Check(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

void CheckTone(const ToneOptions& tone) {
  Check(tone.AutoLevels || (0 <= tone.Black && tone.Black < tone.White && tone.White <= 255),
        "the levels must be two greys from 0 to 255, the black one below the white one");
  Check(tone.Brightness >= -255 && tone.Brightness <= 255, "the brightness must be from -255 to 255");
  Check(tone.Contrast >= -100 && tone.Contrast <= 100, "the contrast must be from -100 to 100");
  Check(tone.GammaHundredths >= 10 && tone.GammaHundredths <= 1000, "the gamma must be from 0.1 to 10");
}

struct Levels {
  int Black = 0;
  int White = 255;
};

// The 1st and 99th percentiles: the darkest grey that more than one pixel
// in a hundred is at or below, and likewise from the white end.
Levels Percentiles(const GreyPlane& plane) {
  std::array<std::size_t, 256> histogram{};
  for (const std::uint8_t level : plane.Levels) ++histogram[level];
  const std::size_t outside = plane.Levels.size() / 100;
  Levels levels{0, 255};
  for (std::size_t below = 0; levels.Black < 255 && below + histogram[levels.Black] <= outside; ++levels.Black) {
    below += histogram[levels.Black];
  }
  for (std::size_t above = 0; levels.White > 0 && above + histogram[levels.White] <= outside; --levels.White) {
    above += histogram[levels.White];
  }
  return levels;
}

int Leveled(int grey, Levels levels) {
  if (levels.Black >= levels.White) return grey;
  const int span = levels.White - levels.Black;
  return Grey(FloorDivide((grey - levels.Black) * 510 + span, 2 * span));
}

// Around the middle, 127.5, with the slope 1 + contrast / 100.
int BrightnessAndContrast(int grey, const ToneOptions& tone) {
  const int fromMiddle = (2 * (grey + tone.Brightness) - 255) * (100 + tone.Contrast);  // in 200ths
  return Grey(FloorDivide(fromMiddle + 255 * 100 + 100, 200));
}

// 255 (grey / 255)^(1 / gamma) = 255 * 2^-((log2 255 - log2 grey) / gamma).
int Gamma(int grey, int gammaHundredths) {
  if (grey == 0 || gammaHundredths == 100) return grey;
  const std::uint64_t exponent = (Log2(255) - Log2(static_cast<std::uint32_t>(grey))) * 100 / gammaHundredths;
  return Grey(static_cast<int>((255 * Exp2Negative(exponent) + One / 2) >> FractionBits));
}

}  // namespace

std::array<std::uint8_t, 256> ToneTable(const ToneOptions& tone, const GreyPlane& plane) {
  CheckTone(tone);
  const Levels levels = tone.AutoLevels ? Percentiles(plane) : Levels{tone.Black, tone.White};
  std::array<std::uint8_t, 256> table{};
  for (int grey = 0; grey < 256; ++grey) {
    table[grey] = Grey(Gamma(BrightnessAndContrast(Leveled(grey, levels), tone), tone.GammaHundredths));
  }
  return table;
}

GreyPlane Toned(GreyPlane plane, const ToneOptions& tone) {
  if (tone == ToneOptions{}) return plane;
  const std::array<std::uint8_t, 256> table = ToneTable(tone, plane);
  for (std::uint8_t& level : plane.Levels) level = table[level];
  return plane;
}
