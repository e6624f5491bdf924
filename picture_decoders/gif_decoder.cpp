// GIF files are read here rather than by a library, so that a file that
// ends after a frame's pixels gives the frames up to it, as in browsers:
// only the bytes the frames' pixels come from are read.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "picture_decoders/decoders.h"
#include "prepare/animation_preparation.h"

namespace {

[[noreturn]] void Fail(const std::string& detail) { throw PictureError(PictureFailure::Corrupt, "GIF: " + detail); }

using Colour = std::array<std::uint8_t, 3>;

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
  std::vector<Colour> ColourTable(std::uint8_t flags, const char* where) {
    std::vector<Colour> table;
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

// A frame's indices, as its LZW data gives them, bit by bit from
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

  // Reads past what is left of the data, up to the next block.
  void SkipRest() {
    if (ended_) return;
    for (; blockLeft_ > 0; --blockLeft_) bytes_.Byte("a frame");
    bytes_.SkipBlocks("a frame");
    ended_ = true;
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
        if (ended_) return false;
        blockLeft_ = bytes_.Byte("a frame");
        ended_ = blockLeft_ == 0;
        if (ended_) return false;  // the data's end
      }
      bits_ |= std::uint32_t{bytes_.Byte("a frame")} << bitCount_;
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
      if (code >= clear_) Fail("a frame's data is damaged");
      pending_.push_back(static_cast<std::uint8_t>(code));
      previous_ = code;
      first_ = static_cast<std::uint8_t>(code);
      return true;
    }
    const int read = code;
    if (code > available_ || (code == available_ && available_ == MostCodes)) Fail("a frame's data is damaged");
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
  bool ended_ = false;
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

struct GifScreen {
  std::size_t Width = 0;
  std::size_t Height = 0;
  std::vector<Colour> Colours;
};

// One image of the file, with what its graphic control block said.
struct GifImage {
  std::size_t Left = 0, Top = 0, Width = 0, Height = 0;
  bool Interlaced = false;
  std::vector<Colour> Local;
  bool HasLocal = false;
  int Transparent = -1;
  int Disposal = 0;
  unsigned Delay = 0;  // in hundredths
};

GifScreen ReadScreen(GifBytes& bytes, std::size_t maxPixels) {
  for (int i = 0; i < 6; ++i) bytes.Byte("its header");
  GifScreen screen;
  screen.Width = bytes.Number("its header");
  screen.Height = bytes.Number("its header");
  const std::uint8_t flags = bytes.Byte("its header");
  bytes.Number("its header");  // the background colour and the aspect ratio, which browsers ignore
  CheckPixelBudget(std::max<std::size_t>(screen.Width, 1), std::max<std::size_t>(screen.Height, 1), maxPixels);
  screen.Colours = bytes.ColourTable(flags, "its colour table");
  return screen;
}

// Reads the blocks up to the next image's pixel data; false at the end
// of the file's images. A graphic control block acts on the next image only.
bool NextImage(GifBytes& bytes, GifImage& image) {
  image = GifImage{};
  for (;;) {
    const std::uint8_t block = bytes.Byte("its blocks");
    if (block == ';') return false;
    if (block == '!') {
      const std::uint8_t label = bytes.Byte("an extension");
      std::uint8_t size = bytes.Byte("an extension");
      if (label == 0xF9 && size >= 4) {
        const std::uint8_t flags = bytes.Byte("an extension");
        image.Delay = static_cast<unsigned>(bytes.Number("an extension"));
        const std::uint8_t index = bytes.Byte("an extension");
        image.Transparent = (flags & 1) != 0 ? index : -1;
        image.Disposal = (flags >> 2) & 7;
        for (size -= 4; size > 0; --size) bytes.Byte("an extension");
        size = bytes.Byte("an extension");
      }
      for (; size != 0; size = bytes.Byte("an extension")) {
        for (int i = 0; i < size; ++i) bytes.Byte("an extension");
      }
      continue;
    }
    if (block != ',') Fail("an unknown block");
    image.Left = bytes.Number("the image header");
    image.Top = bytes.Number("the image header");
    image.Width = bytes.Number("the image header");
    image.Height = bytes.Number("the image header");
    const std::uint8_t flags = bytes.Byte("the image header");
    image.Interlaced = (flags & 0x40) != 0;
    image.HasLocal = (flags & 0x80) != 0;
    image.Local = bytes.ColourTable(flags, "the image's colour table");
    return true;
  }
}

// Decodes the image's pixels, handing over each row as RGBA with its
// number in the image: transparent pixels have alpha 0, and without a
// colour table, or past its end, every colour is black, as browsers show it.
// readToEnd reads on to the end of the image's data, for the next image.
template <typename RowTaker>
void DecodeImage(GifBytes& bytes, const GifScreen& screen, const GifImage& image, bool readToEnd, RowTaker&& takeRow) {
  const auto& colours = image.HasLocal ? image.Local : screen.Colours;
  const int minimumCodeSize = bytes.Byte("a frame");
  if (minimumCodeSize < 1 || minimumCodeSize > 8) Fail("a frame's data is damaged");
  LzwDecoder indices(bytes, minimumCodeSize);
  std::vector<std::uint8_t> rgba(image.Width * 4);
  for (const std::size_t y : RowOrder(image.Height, image.Interlaced)) {
    std::uint8_t* to = rgba.data();
    for (std::size_t x = 0; x < image.Width; ++x, to += 4) {
      std::uint8_t index = 0;
      if (!indices.Next(index)) Fail("a frame's data ends before its last pixel");
      if (index == image.Transparent) {
        std::fill_n(to, 4, 0);
        continue;
      }
      const bool coloured = index < colours.size();
      for (int c = 0; c < 3; ++c) to[c] = coloured ? colours[index][static_cast<std::size_t>(c)] : 0;
      to[3] = 255;
    }
    takeRow(y, std::span<const std::uint8_t>(rgba));
  }
  if (readToEnd) indices.SkipRest();
}

// A frame's delay as browsers play it: 0 and 1 hundredths as 100 ms.
unsigned DurationMs(unsigned hundredths) { return hundredths <= 1 ? 100 : hundredths * 10; }

// The image's opaque pixels drawn over the canvas, cut to it.
void Compose(RgbaPicture& canvas, const GifImage& image, std::size_t y, std::span<const std::uint8_t> rgba) {
  const std::size_t row = image.Top + y;
  if (row >= canvas.Height || image.Left >= canvas.Width) return;
  const std::size_t count = std::min(image.Width, canvas.Width - image.Left);
  std::uint8_t* to = canvas.Pixels.data() + (row * canvas.Width + image.Left) * 4;
  for (std::size_t x = 0; x < count; ++x) {
    if (rgba[x * 4 + 3] != 0) std::copy_n(rgba.data() + x * 4, 4, to + x * 4);
  }
}

// The image's area of the canvas made transparent again.
void Clear(RgbaPicture& canvas, const GifImage& image) {
  const std::size_t right = std::min(canvas.Width, image.Left + image.Width);
  const std::size_t bottom = std::min(canvas.Height, image.Top + image.Height);
  for (std::size_t y = image.Top; y < bottom; ++y) {
    for (std::size_t x = image.Left; x < right; ++x)
      std::fill_n(canvas.Pixels.data() + (y * canvas.Width + x) * 4, 4, 0);
  }
}

}  // namespace

// The first frame on a transparent canvas the size of the logical screen,
// grown to hold a frame that reaches past it.
void DecodeGif(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  GifBytes bytes(file);
  const GifScreen screen = ReadScreen(bytes, maxPixels);
  GifImage image;
  if (!NextImage(bytes, image)) Fail("no image in the file");
  CheckPixelBudget(image.Width, image.Height, maxPixels);
  const PictureSize canvas{std::max(screen.Width, image.Left + image.Width),
                           std::max(screen.Height, image.Top + image.Height)};
  CheckPixelBudget(canvas.Width, canvas.Height, maxPixels);
  rows.Start(canvas, 1);
  DecodeImage(bytes, screen, image, false, [&](std::size_t y, std::span<const std::uint8_t> rgba) {
    rows.Pixels(image.Top + y, image.Left, 1, rgba);
  });
}

// Every frame composed as browsers compose them, on a canvas sized as for
// the first frame alone; later frames are cut to it. Only the canvas, and
// a copy of it while a frame is to be undone, are held.
void DecodeGifFrames(const ByteSource& file, std::size_t maxPixels, AnimationFrames& frames) {
  GifBytes bytes(file);
  const GifScreen screen = ReadScreen(bytes, maxPixels);
  GifImage image;
  RgbaPicture canvas;
  while (NextImage(bytes, image)) {
    CheckPixelBudget(image.Width, image.Height, maxPixels);
    if (canvas.Pixels.empty()) {
      canvas.Width = std::max(screen.Width, image.Left + image.Width);
      canvas.Height = std::max(screen.Height, image.Top + image.Height);
      CheckPixelBudget(canvas.Width, canvas.Height, maxPixels);
      canvas.Pixels.assign(canvas.Width * canvas.Height * 4, 0);
    }
    PictureRows& rows = frames.NextFrame();
    std::vector<std::uint8_t> before;
    if (image.Disposal == 3) before = canvas.Pixels;
    DecodeImage(bytes, screen, image, true,
                [&](std::size_t y, std::span<const std::uint8_t> rgba) { Compose(canvas, image, y, rgba); });
    HandOver(canvas, 1, rows);
    frames.EndFrame(DurationMs(image.Delay));
    if (image.Disposal == 2) Clear(canvas, image);
    if (image.Disposal == 3) canvas.Pixels = std::move(before);
  }
  if (frames.Count() == 0) Fail("no image in the file");
}
