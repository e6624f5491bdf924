#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// The bytes of a picture file, read where the reader asks, so that a file
// on disk need not be held whole.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Copies the bytes from `at` into `to`; answers how many, fewer only
  // where the file ends.
  virtual std::size_t Read(std::uint64_t at, std::span<std::uint8_t> to) const = 0;
};

// Bytes already in memory.
class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::size_t Read(std::uint64_t at, std::span<std::uint8_t> to) const override;

 private:
  std::span<const std::uint8_t> bytes_;
};
