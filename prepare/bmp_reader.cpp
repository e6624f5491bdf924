#include "prepare/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

namespace {

[[noreturn]] void Refuse(const std::string& reason) { throw PictureError(PictureFailure::Corrupt, reason); }
[[noreturn]] void RefuseUnsupported(const std::string& reason) {
  throw PictureError(PictureFailure::Unsupported, reason);
}

// Little-endian numbers at offsets that are checked against the file's end.
class FileBytes {
 public:
  explicit FileBytes(const ByteSource& file) : file_(file), size_(file.Size()) {}
  std::uint64_t Size() const { return size_; }
  bool Holds(std::uint64_t at, std::uint64_t count) const { return at <= size_ && count <= size_ - at; }
  std::uint32_t Number(std::uint64_t at, int bytes, const char* where) const {
    std::uint8_t read[4] = {};
    if (!Holds(at, bytes) || file_.Read(at, {read, static_cast<std::size_t>(bytes)}) != std::size_t(bytes)) {
      Refuse(std::string("the file ends inside ") + where);
    }
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | read[i];
    return value;
  }
  // Reads bytes that Holds has vouched for.
  void Read(std::uint64_t at, std::span<std::uint8_t> to, const char* where) const {
    if (file_.Read(at, to) != to.size()) Refuse(std::string("the file ends inside ") + where);
  }

 private:
  const ByteSource& file_;
  std::uint64_t size_;
};

enum Compression : std::uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, Png = 5, AlphaBitFields = 6 };

// One colour of a pixel held in bit fields, scaled to 0-255.
struct Channel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint64_t Largest = 0;
  std::uint8_t Of(std::uint32_t pixel) const {
    const std::uint64_t value = (pixel & Mask) >> Shift;
    if (Largest == 255) return static_cast<std::uint8_t>(value);
    if (Largest == 0) return 0;
    return static_cast<std::uint8_t>((value * 255 + Largest / 2) / Largest);
  }
};

Channel ChannelOf(std::uint32_t mask) {
  if (mask == 0) return {};
  const int shift = std::countr_zero(mask);
  const std::uint64_t largest = mask >> shift;
  if ((largest & (largest + 1)) != 0) Refuse("a colour mask of the file is not one run of bits");
  return {mask, shift, largest};
}

struct Layout {
  std::uint64_t Width = 0;
  std::uint64_t Height = 0;
  bool TopDown = false;
  unsigned BitCount = 0;
  std::uint32_t Compression = Rgb;
  Channel Red, Green, Blue, Alpha;
  std::vector<std::uint32_t> Palette;  // 0x00RRGGBB
  std::uint64_t PixelStart = 0;
};

void CheckDepth(const Layout& layout) {
  const unsigned bits = layout.BitCount;
  bool supported = false;
  switch (layout.Compression) {
    case Rgb:
      supported = bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
      break;
    case Rle8:
      supported = bits == 8;
      break;
    case Rle4:
      supported = bits == 4;
      break;
    case BitFields:
    case AlphaBitFields:
      supported = bits == 16 || bits == 32;
      break;
    case Jpeg:
    case Png:
      RefuseUnsupported("BMP files holding JPEG or PNG data are not supported");
    default:
      RefuseUnsupported("the BMP compression " + std::to_string(layout.Compression) + " is not supported");
  }
  if (!supported)
    RefuseUnsupported("a BMP file of " + std::to_string(bits) + " bits a pixel with this compression is not supported");
  if (layout.TopDown && (layout.Compression == Rle8 || layout.Compression == Rle4)) {
    Refuse("a compressed BMP file cannot be stored top-down");
  }
}

// The masks of bit fields: in the header from its fourth version on, else
// right after it. Returns where the colour table starts.
std::uint64_t ReadMasks(const FileBytes& bytes, std::uint32_t headerSize, Layout& layout) {
  std::uint64_t at = 14 + 40;
  const std::uint64_t afterHeader = 14 + std::uint64_t{headerSize};
  if (layout.Compression == BitFields || layout.Compression == AlphaBitFields) {
    const bool withAlpha = layout.Compression == AlphaBitFields || headerSize >= 56;
    layout.Red = ChannelOf(bytes.Number(at, 4, "the colour masks"));
    layout.Green = ChannelOf(bytes.Number(at + 4, 4, "the colour masks"));
    layout.Blue = ChannelOf(bytes.Number(at + 8, 4, "the colour masks"));
    if (withAlpha) layout.Alpha = ChannelOf(bytes.Number(at + 12, 4, "the colour masks"));
    const std::uint64_t masksEnd = at + (withAlpha ? 16 : 12);
    return std::max(afterHeader, masksEnd);
  }
  if (layout.BitCount == 16) {
    layout.Red = ChannelOf(0x7C00), layout.Green = ChannelOf(0x03E0), layout.Blue = ChannelOf(0x001F);
  } else if (layout.BitCount == 32) {
    layout.Red = ChannelOf(0xFF0000), layout.Green = ChannelOf(0xFF00), layout.Blue = ChannelOf(0xFF);
  }
  return afterHeader;
}

Layout ReadLayout(const FileBytes& bytes, std::size_t maxPixels) {
  if (!bytes.Holds(0, 2) || bytes.Number(0, 2, "its header") != ('M' << 8 | 'B')) Refuse("the file is not a BMP file");
  const std::uint32_t headerSize = bytes.Number(14, 4, "its header");
  const bool core = headerSize == 12;
  if (!core && headerSize < 40)
    RefuseUnsupported("a BMP header of " + std::to_string(headerSize) + " bytes is not supported");
  if (!bytes.Holds(14, headerSize)) Refuse("the file ends inside its header");

  Layout layout;
  std::uint32_t colourCount = 0;
  if (core) {
    layout.Width = bytes.Number(18, 2, "its header");
    layout.Height = bytes.Number(20, 2, "its header");
    layout.BitCount = bytes.Number(24, 2, "its header");
  } else {
    const auto width = static_cast<std::int32_t>(bytes.Number(18, 4, "its header"));
    const auto height = static_cast<std::int32_t>(bytes.Number(22, 4, "its header"));
    if (width < 0) Refuse("the BMP header gives a negative width");
    if (height == INT32_MIN) Refuse("the BMP header gives an impossible height");
    layout.Width = static_cast<std::uint64_t>(width);
    layout.TopDown = height < 0;
    layout.Height = static_cast<std::uint64_t>(height < 0 ? -std::int64_t{height} : height);
    layout.BitCount = bytes.Number(28, 2, "its header");
    layout.Compression = bytes.Number(30, 4, "its header");
    colourCount = bytes.Number(46, 4, "its header");
  }
  CheckDepth(layout);
  // A side of 0 with the other huge would otherwise size a row buffer from
  // a claim that no pixel backs.
  CheckHasPixels(layout.Width, layout.Height);
  const std::uint64_t pixels = layout.Width * layout.Height;
  if (pixels > maxPixels || pixels > SIZE_MAX / 4) {
    throw PictureError(PictureFailure::TooLarge, "the picture has " + std::to_string(layout.Width) + " x " +
                                                     std::to_string(layout.Height) + " pixels, more than the " +
                                                     std::to_string(maxPixels) + " that may be decoded");
  }

  const std::uint64_t paletteStart = ReadMasks(bytes, headerSize, layout);
  const std::uint64_t entrySize = core ? 3 : 4;
  std::uint64_t entries = 0;
  if (layout.BitCount <= 8) {
    const std::uint64_t full = std::uint64_t{1} << layout.BitCount;
    entries = colourCount == 0 ? full : colourCount;
  }
  const std::uint64_t offset = bytes.Number(10, 4, "its header");
  // Trust the pixel offset where it leaves room for at least one colour:
  // the table then holds what fits before it. Otherwise the pixels follow
  // the table.
  if (offset >= paletteStart + std::min<std::uint64_t>(entries, 1) * entrySize) {
    entries = std::min(entries, (offset - paletteStart) / entrySize);
    layout.PixelStart = offset;
  } else {
    layout.PixelStart = paletteStart + entries * entrySize;
  }
  entries = std::min<std::uint64_t>(entries, std::uint64_t{1} << std::min(layout.BitCount, 8u));
  if (layout.BitCount <= 8) {
    if (!bytes.Holds(paletteStart, entries * entrySize)) Refuse("the file ends inside its colour table");
    std::vector<std::uint8_t> table(entries * entrySize);
    bytes.Read(paletteStart, table, "its colour table");
    for (std::uint64_t i = 0; i < entries; ++i) {
      const std::uint8_t* entry = table.data() + i * entrySize;
      layout.Palette.push_back(std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0]);
    }
  }
  return layout;
}

void PutColour(std::uint8_t* pixel, std::uint32_t rgb) {
  pixel[0] = static_cast<std::uint8_t>(rgb >> 16);
  pixel[1] = static_cast<std::uint8_t>(rgb >> 8);
  pixel[2] = static_cast<std::uint8_t>(rgb);
  pixel[3] = 255;
}

// A colour index beyond the table is black.
std::uint32_t PaletteColour(const Layout& layout, unsigned index) {
  return index < layout.Palette.size() ? layout.Palette[index] : 0;
}

// One stored row as RGBA; answers whether any pixel's alpha is not zero.
bool DecodeRow(const Layout& layout, const std::uint8_t* row, std::uint8_t* out) {
  const bool hasAlpha = layout.Alpha.Mask != 0;
  bool anyAlpha = false;
  for (std::uint64_t x = 0; x < layout.Width; ++x, out += 4) {
    switch (layout.BitCount) {
      case 1:
      case 2:
      case 4:
      case 8: {
        const std::uint64_t bit = x * layout.BitCount;
        const unsigned index = (row[bit / 8] >> (8 - layout.BitCount - bit % 8)) & ((1u << layout.BitCount) - 1);
        PutColour(out, PaletteColour(layout, index));
        break;
      }
      case 24:
        PutColour(out, std::uint32_t{row[x * 3 + 2]} << 16 | std::uint32_t{row[x * 3 + 1]} << 8 | row[x * 3]);
        break;
      default: {
        const std::uint8_t* at = row + x * (layout.BitCount / 8);
        std::uint32_t value = std::uint32_t{at[1]} << 8 | at[0];
        if (layout.BitCount == 32) value |= std::uint32_t{at[3]} << 24 | std::uint32_t{at[2]} << 16;
        out[0] = layout.Red.Of(value), out[1] = layout.Green.Of(value), out[2] = layout.Blue.Of(value);
        out[3] = hasAlpha ? layout.Alpha.Of(value) : 255;
        anyAlpha = anyAlpha || out[3] != 0;
      }
    }
  }
  return anyAlpha;
}

// The size goes to the rows once the file is known to hold what it claims.
void Start(const Layout& layout, PictureRows& rows) {
  // The pixel limit has made these fit a size_t.
  rows.Start({static_cast<std::size_t>(layout.Width), static_cast<std::size_t>(layout.Height)}, 1);
}

void DecodeRows(const FileBytes& bytes, const Layout& layout, PictureRows& rows) {
  const std::uint64_t rowBits = layout.Width * layout.BitCount;
  const std::uint64_t stride = (rowBits + 31) / 32 * 4;
  const std::uint64_t rowBytes = (rowBits + 7) / 8;
  // Checked before any row takes memory. The last row may end without its
  // padding.
  if (!bytes.Holds(layout.PixelStart, stride * (layout.Height - 1) + rowBytes)) {
    Refuse("the file ends inside its pixels");
  }
  Start(layout, rows);
  // The pixel limit has made these fit a size_t.
  std::vector<std::uint8_t> stored(static_cast<std::size_t>(rowBytes));
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(layout.Width * 4));
  const auto readRow = [&](std::uint64_t y) {
    bytes.Read(layout.PixelStart + stride * (layout.TopDown ? y : layout.Height - 1 - y), stored, "its pixels");
    return DecodeRow(layout, stored.data(), rgba.data());
  };
  // Many writers declare an alpha mask and leave it all zero; such a
  // picture is meant opaque, not invisible. A first pass finds out.
  bool anyAlpha = layout.Alpha.Mask == 0;
  for (std::uint64_t y = 0; y < layout.Height && !anyAlpha; ++y) anyAlpha = readRow(y);
  for (std::uint64_t y = 0; y < layout.Height; ++y) {
    readRow(y);
    if (!anyAlpha) {
      for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    }
    rows.Row(static_cast<std::size_t>(y), rgba);
  }
}

// Run-length encoded rows, from the bottom, each run handed over as it is
// read: nothing is held but a run. Pixels that the data skips stay
// transparent. The data must reach its end mark or the last row: a file
// cut short is refused, not shown in part.
void DecodeRunLengths(const ByteSource& file, const Layout& layout, PictureRows& rows) {
  Start(layout, rows);
  const bool fourBits = layout.Compression == Rle4;
  ByteStream data(file, layout.PixelStart);
  const auto next = [&] {
    std::uint8_t byte = 0;
    if (!data.Next(byte)) Refuse("the file ends inside its compressed pixels");
    return byte;
  };
  std::array<std::uint8_t, 255 * 4> run{};
  std::uint64_t x = 0, y = 0;
  // Hands over the run's pixels that lie inside the picture.
  const auto handOver = [&](std::uint64_t count) {
    const std::uint64_t inside = x < layout.Width ? std::min(count, layout.Width - x) : 0;
    if (inside > 0) {
      rows.Pixels(static_cast<std::size_t>(layout.Height - 1 - y), static_cast<std::size_t>(x), 1,
                  {run.data(), static_cast<std::size_t>(inside * 4)});
    }
    x += count;
  };
  const auto nibbleOf = [&](std::uint8_t byte, std::uint64_t i) {
    return fourBits ? (i % 2 ? byte & 15 : byte >> 4) : byte;
  };
  while (y < layout.Height) {
    const std::uint8_t count = next();
    const std::uint8_t value = next();
    if (count > 0) {
      for (std::uint32_t i = 0; i < count; ++i)
        PutColour(run.data() + i * 4, PaletteColour(layout, nibbleOf(value, i)));
      handOver(count);
    } else if (value == 0) {
      x = 0, ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      x += next();
      y += next();
    } else {
      std::uint8_t byte = 0;
      for (std::uint32_t i = 0; i < value; ++i) {
        if (!fourBits || i % 2 == 0) byte = next();
        PutColour(run.data() + i * 4, PaletteColour(layout, nibbleOf(byte, i)));
      }
      handOver(value);
      const std::uint32_t dataBytes = fourBits ? (value + 1) / 2 : value;
      if (dataBytes % 2 == 1) next();  // runs are padded to whole words
    }
  }
}

}  // namespace

bool LooksLikeBmp(std::span<const std::uint8_t> file) { return file.size() >= 2 && file[0] == 'B' && file[1] == 'M'; }

void ReadBmp(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  const FileBytes bytes(file);
  const Layout layout = ReadLayout(bytes, maxPixels);
  if (layout.Compression == Rle8 || layout.Compression == Rle4) {
    DecodeRunLengths(file, layout, rows);
  } else {
    DecodeRows(bytes, layout, rows);
  }
}
