#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "prepare/byte_source.h"

// A file on disk, read where asked through one open stream, so that only
// what a decoder asks for is in memory. Raises std::system_error when the
// file cannot be opened or a read fails.
class FileBytes final : public ByteSource {
 public:
  explicit FileBytes(const std::string& name);
  std::uint64_t Size() const override { return size_; }
  std::size_t Read(std::uint64_t at, std::span<std::uint8_t> to) const override;

 private:
  mutable std::ifstream in_;
  mutable std::uint64_t at_ = 0;
  std::uint64_t size_ = 0;
};
