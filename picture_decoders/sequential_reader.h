#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "prepare/byte_source.h"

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
