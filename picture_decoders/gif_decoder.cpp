// GIF files are read here rather than by a library, so that a file that
// ends after its first frame's pixels gives that frame, as in browsers:
// only the bytes the frame's pixels come from are read.
#include <array>
#include <string>
#include <vector>

#include "picture_decoders/decoders.h"

namespace {

[[noreturn]] void Fail(const std::string& detail) { throw PictureError(PictureFailure::Corrupt, "GIF: " + detail); }

class GifBytes {
 public:
  explicit GifBytes(const ByteSource& file) : stream_(file, 0) {}
  std::uint8_t Byte(const char* where) {
    std::uint8_t byte = 0;
    if (!stream_.Next(byte)) Fail(std::string("the file ends inside ") + where);
    return byte;
  }
  std::size_t Number(const char* where) {
    const std::size_t low = Byte(where);
    return low | std::size_t{Byte(where)} << 8;
  }
  // A colour table of 2 << (flags & 7) entries, where the flags say so.
  std::vector<std::array<std::uint8_t, 3>> ColourTable(std::uint8_t flags, const char* where) {
    std::vector<std::array<std::uint8_t, 3>> table;
    if ((flags & 0x80) == 0) return table;
    table.resize(std::size_t{2} << (flags & 7));
    for (auto& colour : table) colour = {Byte(where), Byte(where), Byte(where)};
    return table;
  }
  void SkipBlocks(const char* where) {
    for (std::uint8_t size = Byte(where); size != 0; size = Byte(where)) {
      for (int i = 0; i < size; ++i) Byte(where);
    }
  }

 private:
  ByteStream stream_;
};

// The first frame's indices, as its LZW data gives them, bit by bit from
// its data blocks; a file that ends after the last one is never read on.
class LzwDecoder {
 public:
  LzwDecoder(GifBytes& bytes, int minimumCodeSize)
      : bytes_(bytes), clear_(1 << minimumCodeSize), minimumCodeSize_(minimumCodeSize) {
    for (int i = 0; i < clear_; ++i) suffix_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    Reset();
  }

  // The next index; false where the data ends.
  bool Next(std::uint8_t& index) {
    while (pending_.empty()) {
      if (!Decode()) return false;
    }
    index = pending_.back();
    pending_.pop_back();
    return true;
  }

 private:
  static constexpr int MostCodes = 4096;

  void Reset() {
    codeSize_ = minimumCodeSize_ + 1;
    available_ = clear_ + 2;
    previous_ = -1;
  }

  bool Code(int& code) {
    while (bitCount_ < codeSize_) {
      if (blockLeft_ == 0) {
        blockLeft_ = bytes_.Byte("the first frame");
        if (blockLeft_ == 0) return false;  // the data's end
      }
      bits_ |= std::uint32_t{bytes_.Byte("the first frame")} << bitCount_;
      bitCount_ += 8;
      --blockLeft_;
    }
    code = static_cast<int>(bits_ & ((1u << codeSize_) - 1));
    bits_ >>= codeSize_;
    bitCount_ -= codeSize_;
    return true;
  }

  // Decodes one code into pending_, last index first.
  bool Decode() {
    int code = 0;
    if (!Code(code) || code == clear_ + 1) return false;
    if (code == clear_) {
      Reset();
      return true;
    }
    if (previous_ < 0) {
      if (code >= clear_) Fail("the first frame's data is damaged");
      pending_.push_back(static_cast<std::uint8_t>(code));
      previous_ = code;
      first_ = static_cast<std::uint8_t>(code);
      return true;
    }
    const int read = code;
    if (code > available_ || (code == available_ && available_ == MostCodes)) Fail("the first frame's data is damaged");
    if (code == available_) {
      pending_.push_back(first_);
      code = previous_;
    }
    while (code >= clear_) {
      pending_.push_back(suffix_[static_cast<std::size_t>(code)]);
      code = prefix_[static_cast<std::size_t>(code)];
    }
    first_ = static_cast<std::uint8_t>(code);
    pending_.push_back(first_);
    if (available_ < MostCodes) {
      prefix_[static_cast<std::size_t>(available_)] = static_cast<std::int16_t>(previous_);
      suffix_[static_cast<std::size_t>(available_)] = first_;
      ++available_;
      if ((available_ & ((1 << codeSize_) - 1)) == 0 && available_ < MostCodes) ++codeSize_;
    }
    previous_ = read;
    return true;
  }

  GifBytes& bytes_;
  const int clear_;
  const int minimumCodeSize_;
  int codeSize_ = 0, available_ = 0, previous_ = -1;
  std::uint8_t first_ = 0;
  std::array<std::int16_t, MostCodes> prefix_{};
  std::array<std::uint8_t, MostCodes> suffix_{};
  std::vector<std::uint8_t> pending_;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  int blockLeft_ = 0;
};

// The rows in the order an interlaced image stores them.
std::vector<std::size_t> RowOrder(std::size_t height, bool interlaced) {
  std::vector<std::size_t> rows;
  rows.reserve(height);
  if (!interlaced) {
    for (std::size_t y = 0; y < height; ++y) rows.push_back(y);
    return rows;
  }
  constexpr std::size_t Starts[] = {0, 4, 2, 1};
  constexpr std::size_t Steps[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (std::size_t y = Starts[pass]; y < height; y += Steps[pass]) rows.push_back(y);
  }
  return rows;
}

}  // namespace

// The first frame on a transparent canvas the size of the logical screen,
// grown to hold a frame that reaches past it. Without a colour table every
// colour is black, as browsers show it.
void DecodeGif(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  GifBytes bytes(file);
  for (int i = 0; i < 6; ++i) bytes.Byte("its header");
  const std::size_t screenWidth = bytes.Number("its header"), screenHeight = bytes.Number("its header");
  const std::uint8_t screenFlags = bytes.Byte("its header");
  bytes.Number("its header");  // the background colour and the aspect ratio, which browsers ignore
  CheckPixelBudget(std::max<std::size_t>(screenWidth, 1), std::max<std::size_t>(screenHeight, 1), maxPixels);
  const auto global = bytes.ColourTable(screenFlags, "its colour table");
  int transparent = -1;
  for (;;) {
    const std::uint8_t block = bytes.Byte("its blocks");
    if (block == ';') Fail("no image in the file");
    if (block == '!') {
      const std::uint8_t label = bytes.Byte("an extension");
      std::uint8_t size = bytes.Byte("an extension");
      // A graphic control block says which colour is transparent.
      if (label == 0xF9 && size >= 4) {
        const std::uint8_t flags = bytes.Byte("an extension");
        bytes.Number("an extension");
        const std::uint8_t index = bytes.Byte("an extension");
        transparent = (flags & 1) != 0 ? index : -1;
        for (size -= 4; size > 0; --size) bytes.Byte("an extension");
        size = bytes.Byte("an extension");
      }
      for (; size != 0; size = bytes.Byte("an extension")) {
        for (int i = 0; i < size; ++i) bytes.Byte("an extension");
      }
      continue;
    }
    if (block != ',') Fail("an unknown block");
    const std::size_t left = bytes.Number("the image header"), top = bytes.Number("the image header");
    const std::size_t width = bytes.Number("the image header"), height = bytes.Number("the image header");
    const std::uint8_t flags = bytes.Byte("the image header");
    CheckPixelBudget(width, height, maxPixels);
    const PictureSize canvas{std::max(screenWidth, left + width), std::max(screenHeight, top + height)};
    CheckPixelBudget(canvas.Width, canvas.Height, maxPixels);
    const auto local = bytes.ColourTable(flags, "the image's colour table");
    const auto& colours = (flags & 0x80) != 0 ? local : global;
    const int minimumCodeSize = bytes.Byte("the first frame");
    if (minimumCodeSize < 1 || minimumCodeSize > 8) Fail("the first frame's data is damaged");
    LzwDecoder indices(bytes, minimumCodeSize);
    rows.Start(canvas, 1);
    std::vector<std::uint8_t> rgba(width * 4);
    for (const std::size_t y : RowOrder(height, (flags & 0x40) != 0)) {
      std::uint8_t* to = rgba.data();
      for (std::size_t x = 0; x < width; ++x, to += 4) {
        std::uint8_t index = 0;
        if (!indices.Next(index)) Fail("the first frame's data ends before its last pixel");
        if (index == transparent) {
          std::fill_n(to, 4, 0);
          continue;
        }
        // An index past the table is drawn black.
        const bool coloured = index < colours.size();
        for (int c = 0; c < 3; ++c) to[c] = coloured ? colours[index][static_cast<std::size_t>(c)] : 0;
        to[3] = 255;
      }
      rows.Pixels(top + y, left, 1, rgba);
    }
    return;
  }
}
