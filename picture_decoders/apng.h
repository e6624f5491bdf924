#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "prepare/byte_source.h"

// A PNG file as browsers show it. An animated PNG whose default image is
// not part of its animation shows the animation's first frame, which must
// cover the whole picture: these bytes are then the file with the frame's
// data in place of the default image's, as a plain PNG. Any other file is
// itself. Only the chunks' headers are read to tell, up to the first frame.
class BrowserPng final : public ByteSource {
 public:
  explicit BrowserPng(const ByteSource& file);
  std::uint64_t Size() const override;
  std::size_t Read(std::uint64_t at, std::span<std::uint8_t> to) const override;

 private:
  // Bytes of the file, or bytes of their own when Own is not empty.
  struct Piece {
    std::uint64_t From = 0;
    std::uint64_t Length = 0;
    std::string Own;
  };
  const ByteSource& file_;
  std::vector<Piece> pieces_;  // empty: the file as it is
};
