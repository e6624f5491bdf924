/*
 * Keeps the read position and the first failure; once failed, every later Read answers 0 until
 * RaiseAnyFailure rethrows it.
 */
#include "picture_decoders/sequential_reader.h"

std::size_t SequentialReader::Read(std::span<std::uint8_t> to) {
  if (failure_) return 0;
  try {
    const std::size_t count = file_.Read(at_, to);
    at_ += count;
    return count;
  } catch (...) {
    failure_ = std::current_exception();
    return 0;
  }
}

void SequentialReader::RaiseAnyFailure() const {
  if (failure_) std::rethrow_exception(failure_);
}
