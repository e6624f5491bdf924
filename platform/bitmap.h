#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A red-green-blue colour, 0x00BBGGRR.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
// The answer for a pixel whose colour cannot be read.
constexpr TColor clUnreadable = 0xFFFFFFFF;

enum class TPixelFormat { pf1bit, pfOther };

// An allocator whose resize leaves the new bytes as they are: the loader
// overwrites them with the file's at once, and zeroing them first would
// take more instructions than all the rest of the loading.
template <typename T>
struct TUninitializedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUninitializedAllocator<U>;
  };
  template <typename U>
  void construct(U* at) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }
};

// The pixels of a one-bit image as the file holds them.
struct TCanvas {
  // As stored, possibly fewer than the image needs.
  std::vector<std::uint8_t, TUninitializedAllocator<std::uint8_t>> Rows;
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
  // The same from a file's bytes held in memory.
  void LoadFromBytes(std::string_view bytes);
};
