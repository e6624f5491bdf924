#include "convert/monomap.h"

#include <algorithm>
#include <cstring>

#include "convert/internal/black_block.h"
#include "convert/mmp_layout.h"
#include "convert/settings.h"
#include "convert/writer.h"

namespace {

// Blocks are as wide as a band is high.
constexpr std::int32_t BlockSide = MmpRowsPerBand;
constexpr std::uint64_t AllBits = ~std::uint64_t{0};

// How the colour indices of a block become its bits, all 64 at once:
// (indices & Varying) ^ Flip, which also clears the rows past the image.
// Only exact black counts as black; a colour that cannot be read is not
// black.
struct TBitRule {
  std::uint64_t Varying;
  std::uint64_t Flip;
};

TBitRule BitRule(const TCanvas& canvas, bool reverse, std::int32_t rows) {
  const bool zeroSet = (canvas.Palette[0] == clBlack) != reverse;
  const bool oneSet = (canvas.Palette[1] == clBlack) != reverse;
  // In every byte, the bits of the rows inside the image.
  const std::uint64_t inside = (0xFFu >> (BlockSide - rows)) * 0x0101010101010101u;
  return {zeroSet != oneSet ? inside : 0, zeroSet ? inside : 0};
}

// The rows of one band, copied to a fixed stride, so that the eight bytes
// of a block lie at fixed distances: a row of the widest image.
constexpr std::size_t BandStride = MmpMaxWidth / BlockSide;
struct TBandRows {
  std::uint8_t Bytes[BlockSide][BandStride];
};

// Copies the rows of the band at row top from byte `first` on; rows past
// the image or past the end of the file read as colour index 0. A whole
// stride at once where the file has it: cheaper than the bytes needed.
void CopyBand(const TCanvas& canvas, std::int32_t top, std::int32_t rows, std::size_t first, TBandRows& band) {
  const auto stored = static_cast<std::int64_t>(canvas.Rows.size());
  for (std::int32_t i = 0; i < BlockSide; ++i) {
    const std::int64_t at = canvas.TopRow + (top + i) * canvas.RowStep + static_cast<std::int64_t>(first);
    const std::size_t available =
        i < rows && at >= 0 && at < stored ? std::min(BandStride, static_cast<std::size_t>(stored - at)) : 0;
    std::uint8_t* to = band.Bytes[i];
    if (available == BandStride) {
      std::memcpy(to, &canvas.Rows[static_cast<std::size_t>(at)], BandStride);
      continue;
    }
    if (available > 0) std::memcpy(to, &canvas.Rows[static_cast<std::size_t>(at)], available);
    std::memset(to + available, 0, BandStride - available);
  }
}

// A row's byte of colour indices spread out for the 8 x 8 transpose: the
// index of pixel j, bit 7 - j of the byte, moves to bit 0 of byte j. Row
// i's spread byte shifted by i puts each pixel where the block wants it.
constexpr std::array<std::uint64_t, 256> Spread = [] {
  std::array<std::uint64_t, 256> spread{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (unsigned j = 0; j < 8; ++j) spread[byte] |= std::uint64_t{(byte >> (7 - j)) & 1} << (8 * j);
  }
  return spread;
}();

// The bits of the block at byte `at` of the band, as if all its columns
// lay inside the image: byte j holds column j, row i in bit i.
std::uint64_t BlockBits(const TBandRows& band, std::size_t at, TBitRule rule) {
  std::uint64_t indices = 0;
  for (std::int32_t i = 0; i < BlockSide; ++i) indices |= Spread[band.Bytes[i][at]] << i;
  return (indices & rule.Varying) ^ rule.Flip;
}

// Passes the first `columns` columns of a block to put, left to right; a
// whole block unrolled, a shift and a call for each value.
template <typename TPut>
void PutColumns(std::uint64_t bits, std::int32_t columns, TPut& put) {
#pragma GCC unroll 8
  for (std::int32_t j = 0; j < columns; ++j, bits >>= 8) put(static_cast<std::uint8_t>(bits));
}

// The MMP byte stream, each byte passed to put in order. A template, so
// that the tool's PutByte is called directly, as if written here.
template <typename TPut>
void PackMonoMap(const TBitmap& bitmap, bool reverse, TPut put) {
  const std::int32_t width = bitmap.Width;
  const std::int32_t height = bitmap.Height;
  put(static_cast<std::uint8_t>(width % 256));
  put(static_cast<std::uint8_t>(width / 256));
  put(static_cast<std::uint8_t>(height % 256));
  put(static_cast<std::uint8_t>(height / 256));

  const std::size_t rowLength = static_cast<std::size_t>(width + 7) / 8;
  TBandRows band;
  for (std::int32_t top = 0; top < height; top += BlockSide) {
    const std::int32_t rows = std::min(BlockSide, height - top);
    const TBitRule rule = BitRule(bitmap.Canvas, reverse, rows);
    // In pieces of the widest image: one for any image the run accepts.
    for (std::size_t first = 0; first < rowLength; first += BandStride) {
      const std::size_t count = std::min(BandStride, rowLength - first);
      CopyBand(bitmap.Canvas, top, rows, first, band);
      const std::int32_t columns = width - static_cast<std::int32_t>(first) * BlockSide;
      const std::size_t wholeBlocks = std::min(count, static_cast<std::size_t>(columns / BlockSide));
      for (std::size_t at = 0; at < wholeBlocks; ++at) PutColumns(BlockBits(band, at, rule), BlockSide, put);
      if (wholeBlocks < count) PutColumns(BlockBits(band, wholeBlocks, rule), columns % BlockSide, put);
    }
  }
}

}  // namespace

void WriteMonoMap(const TBitmap& bitmap) {
  PackMonoMap(bitmap, Settings.ReverseMode, [](std::uint8_t value) { PutByte(value); });
}

std::vector<std::uint8_t> MonoMapBytes(const TBitmap& bitmap, bool reverse) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(MmpHeaderBytes + static_cast<std::size_t>(bitmap.Width) * MmpBandCount(bitmap.Height));
  PackMonoMap(bitmap, reverse, [&bytes](std::uint8_t value) { bytes.push_back(value); });
  return bytes;
}

std::array<std::uint8_t, 8> BlackBlock(const TBitmap& bitmap, std::int32_t left, std::int32_t top) {
  const std::int32_t rows = std::min(BlockSide, bitmap.Height - top);
  const std::int32_t columns = std::min(BlockSide, bitmap.Width - left);
  TBandRows band;
  CopyBand(bitmap.Canvas, top, rows, static_cast<std::size_t>(left / BlockSide), band);
  // Without the columns past the image.
  const std::uint64_t bits =
      BlockBits(band, 0, BitRule(bitmap.Canvas, false, rows)) & AllBits >> (8 * (BlockSide - columns));
  std::array<std::uint8_t, 8> bytes;
  for (std::size_t j = 0; j < bytes.size(); ++j) bytes[j] = static_cast<std::uint8_t>(bits >> (8 * j));
  return bytes;
}
