#pragma once
// Where the BMP loader's bytes come from. The program reads files; tests,
// benchmarks and fuzzers hand it bytes held in memory through this header,
// which only they and platform/ see.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/failures.h"

class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual std::uint64_t Remaining() = 0;
  // Both raise EReadError when the source ends first.
  virtual void Read(void* to, std::size_t count) = 0;
  virtual void Skip(std::uint64_t count) = 0;
};

// What TBitmap::LoadFromFile does, from any source.
void LoadBitmap(TBitmap& bitmap, TByteSource& in);

class TMemorySource final : public TByteSource {
 public:
  explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Remaining() override { return bytes_.size(); }
  void Read(void* to, std::size_t count) override {
    if (count > bytes_.size()) RaiseReadError();
    // An image without rows has no buffer to copy to.
    if (count == 0) return;
    std::memcpy(to, bytes_.data(), count);
    bytes_.remove_prefix(count);
  }
  void Skip(std::uint64_t count) override {
    if (count > bytes_.size()) RaiseReadError();
    bytes_.remove_prefix(static_cast<std::size_t>(count));
  }

 private:
  std::string_view bytes_;
};

// Loads a file's bytes held in memory.
inline void LoadBitmapFromBytes(TBitmap& bitmap, std::string_view bytes) {
  TMemorySource source(bytes);
  LoadBitmap(bitmap, source);
}
