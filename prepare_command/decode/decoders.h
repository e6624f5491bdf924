#pragma once
// The format decoders behind DecodePictureFile.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "prepare/byte_source.h"
#include "prepare/options.h"
#include "prepare/picture_rows.h"

// Raises DecodeError for an empty picture or one of more than maxPixels.
void CheckPixelBudget(std::size_t width, std::size_t height, std::size_t maxPixels);

// A file read from the start on, for a C library's read callback: a
// failure is kept, never thrown through the library, and raised again once
// the library has returned.
class SequentialReader {
 public:
  explicit SequentialReader(const ByteSource& file) : file_(file) {}
  // Answers how many bytes were read; fewer at the end or after a failure.
  std::size_t Read(std::span<std::uint8_t> to);
  void RaiseAnyFailure() const;

 private:
  const ByteSource& file_;
  std::uint64_t at_ = 0;
  std::exception_ptr failure_;
};

void DecodePng(const ByteSource& file, std::size_t maxPixels, PictureRows& rows);
void DecodeJpeg(const ByteSource& file, const PrepareOptions& options, std::size_t maxPixels, PictureRows& rows);
void DecodeGif(const ByteSource& file, std::size_t maxPixels, PictureRows& rows);
void DecodeWebp(const ByteSource& file, std::size_t maxPixels, PictureRows& rows);
