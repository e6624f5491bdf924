#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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

// The bytes of a source from a place on, read ahead in blocks.
class ByteStream {
 public:
  ByteStream(const ByteSource& source, std::uint64_t at) : source_(source), at_(at) {}
  // The next byte; false where the source ends.
  bool Next(std::uint8_t& byte);

 private:
  static constexpr std::size_t BlockSize = 64 * 1024;
  const ByteSource& source_;
  std::uint64_t at_;
  std::vector<std::uint8_t> block_;
  std::size_t next_ = 0;
};
