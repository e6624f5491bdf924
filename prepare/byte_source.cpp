#include "prepare/byte_source.h"

#include <algorithm>

std::size_t MemoryBytes::Read(std::uint64_t at, std::span<std::uint8_t> to) const {
  if (at >= bytes_.size()) return 0;
  const std::size_t count = std::min<std::uint64_t>(to.size(), bytes_.size() - at);
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), count, to.begin());
  return count;
}

bool ByteStream::Next(std::uint8_t& byte) {
  if (next_ == block_.size()) {
    block_.resize(BlockSize);
    block_.resize(source_.Read(at_, block_));
    at_ += block_.size();
    next_ = 0;
    if (block_.empty()) return false;
  }
  byte = block_[next_++];
  return true;
}
