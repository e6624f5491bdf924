#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// A red-green-blue colour, 0x00BBGGRR.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
// The answer for a pixel whose colour cannot be read.
constexpr TColor clUnreadable = 0xFFFFFFFF;

enum class TPixelFormat { pf1bit, pfOther };

// The pixels of a one-bit image as the file holds them.
struct TCanvas {
  // As stored, possibly fewer than the image needs, in RowStorage.
  std::span<const std::uint8_t> Rows;
  std::unique_ptr<std::uint8_t[]> RowStorage;
  // Where the top row starts in Rows, and how far on the next row down
  // starts: a step back for a bottom-up file. In each row the leftmost
  // pixel is the top bit of the first byte, its bit the colour index.
  std::int64_t TopRow = 0;
  std::int64_t RowStep = 0;
  // The colours of index 0 and 1.
  TColor Palette[2] = {clUnreadable, clUnreadable};
};

struct TBitmap {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  TPixelFormat PixelFormat = TPixelFormat::pfOther;
  TCanvas Canvas;

  // Raises EFOpenError, EInvalidGraphic or EReadError. Only one-bit images
  // have their pixels read.
  void LoadFromFile(const std::string& name);
};

// What LoadFromFile does, from a file's bytes held in memory (the viewer
// and the page have no file to open).
void LoadBitmapFromBytes(TBitmap& bitmap, std::string_view bytes);
