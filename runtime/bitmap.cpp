#include "runtime/bitmap.h"

#include <algorithm>
#include <cstring>

#include "failures/failures.h"
#include "messages/console_texts.h"
#include "platform/internal/os.h"

namespace {

// Where the loader's bytes come from: a file, or bytes held in memory.
class TByteSource {
 public:
  virtual ~TByteSource() = default;
  virtual std::uint64_t Remaining() = 0;
  // Both raise EReadError when the source ends first.
  virtual void Read(void* to, std::size_t count) = 0;
  virtual void Skip(std::uint64_t count) = 0;
};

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

class TFileSource final : public TByteSource {
 public:
  explicit TFileSource(const std::string& name) : handle_(OsOpenInput(name)) {}
  ~TFileSource() override { OsCloseInput(handle_); }
  TFileSource(const TFileSource&) = delete;
  TFileSource& operator=(const TFileSource&) = delete;
  std::uint64_t Remaining() override { return OsRemaining(handle_); }
  void Read(void* to, std::size_t count) override { OsRead(handle_, to, count); }
  void Skip(std::uint64_t count) override { OsSkip(handle_, count); }

 private:
  OsHandle handle_;
};

[[noreturn]] void RaiseInvalidGraphic(TSourceLocation where = TSourceLocation::current()) {
  throw EInvalidGraphic(std::string(Text(TextId::InvalidBitmap)), where);
}

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}

// The fields this decoder reads, by their offsets within each header.
namespace FileHeader {
constexpr std::size_t Signature = 0, PixelOffset = 10, Length = 14;
}
// OS/2's 12-byte header, with 3-byte colour entries.
namespace CoreHeader {
constexpr std::size_t Width = 4, Height = 6, Planes = 8, BitCount = 10, Length = 12;
}
// Windows' 40-byte header and its longer successors, with 4-byte colour entries.
namespace InfoHeader {
constexpr std::size_t Size = 0, Width = 4, Height = 8, Planes = 12, BitCount = 14, Compression = 16, ImageSize = 20,
                      ColoursUsed = 32, Length = 40;
}

// What the headers say, as far as the decoder needs it.
struct THeaders {
  std::uint32_t PixelOffset = 0;
  std::uint32_t InfoSize = 0;
  bool Core = false;
  std::int64_t Width = 0, Height = 0;  // a negative height: rows stored top-down
  std::uint16_t BitCount = 0;
  std::uint32_t ImageSize = 0;  // 0: as large as the image
  std::uint32_t Colours = 0;    // 0: the bit count's default
};

void ReadFileHeader(TByteSource& in, THeaders& headers) {
  std::uint8_t field[FileHeader::Length];
  in.Read(field, sizeof field);
  if (field[FileHeader::Signature] != 'B' || field[FileHeader::Signature + 1] != 'M') RaiseInvalidGraphic();
  headers.PixelOffset = U32(field + FileHeader::PixelOffset);
}

void ReadInfoHeader(TByteSource& in, THeaders& headers) {
  std::uint8_t field[InfoHeader::Length];
  in.Read(field, 4);
  headers.InfoSize = U32(field + InfoHeader::Size);
  headers.Core = headers.InfoSize == CoreHeader::Length;
  if (!headers.Core && headers.InfoSize < InfoHeader::Length) RaiseInvalidGraphic();
  in.Read(field + 4, (headers.Core ? CoreHeader::Length : InfoHeader::Length) - 4);

  std::uint16_t planes;
  std::uint32_t compression = 0;
  if (headers.Core) {
    headers.Width = U16(field + CoreHeader::Width);
    headers.Height = U16(field + CoreHeader::Height);
    planes = U16(field + CoreHeader::Planes);
    headers.BitCount = U16(field + CoreHeader::BitCount);
  } else {
    in.Skip(headers.InfoSize - InfoHeader::Length);
    headers.Width = static_cast<std::int32_t>(U32(field + InfoHeader::Width));
    headers.Height = static_cast<std::int32_t>(U32(field + InfoHeader::Height));
    planes = U16(field + InfoHeader::Planes);
    headers.BitCount = U16(field + InfoHeader::BitCount);
    compression = U32(field + InfoHeader::Compression);
    headers.ImageSize = U32(field + InfoHeader::ImageSize);
    headers.Colours = U32(field + InfoHeader::ColoursUsed);
  }
  if (planes != 1 || headers.Width < 0 || headers.Height == INT32_MIN) RaiseInvalidGraphic();
  if (headers.BitCount == 1 && compression != 0) RaiseInvalidGraphic();
  if (headers.Colours == 0) {
    headers.Colours = headers.BitCount == 1 ? 2 : headers.BitCount == 4 ? 16 : headers.BitCount == 8 ? 256 : 0;
  }
}

// Only the two entries a one-bit pixel can select are kept; the rest is
// passed over. Then on to where the rows start: where the file header says,
// when that lies past the colour table and inside the file; otherwise right
// after the table.
void ReadColourTable(TByteSource& in, const THeaders& headers, TBitmap& bitmap) {
  const std::uint32_t entrySize = headers.Core ? 3 : 4;
  const std::uint32_t kept = std::min<std::uint32_t>(headers.Colours, 2);
  for (std::uint32_t i = 0; i < kept; ++i) {
    std::uint8_t entry[4];
    in.Read(entry, entrySize);
    bitmap.Canvas.Palette[i] = static_cast<TColor>(entry[2] | entry[1] << 8 | entry[0] << 16);
  }
  in.Skip(std::uint64_t{headers.Colours - kept} * entrySize);

  const std::uint64_t tableEnd = FileHeader::Length + (headers.Core ? CoreHeader::Length : headers.InfoSize) +
                                 std::uint64_t{headers.Colours} * entrySize;
  if (headers.PixelOffset > tableEnd && headers.PixelOffset - tableEnd < in.Remaining()) {
    in.Skip(headers.PixelOffset - tableEnd);
  }
}

// As many bytes as the image-size field or the image asks, and only what
// the file holds: a header's claims never size memory.
void ReadRows(TByteSource& in, const THeaders& headers, TBitmap& bitmap) {
  TCanvas& canvas = bitmap.Canvas;
  const auto rowBytes = static_cast<std::int64_t>((static_cast<std::uint64_t>(headers.Width) + 31) / 32 * 4);
  const bool bottomUp = headers.Height > 0;
  canvas.TopRow = bottomUp ? (bitmap.Height - std::int64_t{1}) * rowBytes : 0;
  canvas.RowStep = bottomUp ? -rowBytes : rowBytes;
  std::uint64_t wanted = static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint64_t>(bitmap.Height);
  if (headers.ImageSize != 0) wanted = std::min<std::uint64_t>(wanted, headers.ImageSize);
  const auto stored = static_cast<std::size_t>(std::min(wanted, in.Remaining()));
  // Left uninitialised: the file's bytes overwrite them at once, and
  // zeroing them first would take more instructions than all the rest of
  // the loading.
  canvas.RowStorage.reset(new std::uint8_t[stored]);
  in.Read(canvas.RowStorage.get(), stored);
  canvas.Rows = {canvas.RowStorage.get(), stored};
}

void LoadBitmap(TBitmap& bitmap, TByteSource& in) {
  bitmap = TBitmap{};
  // An empty file is an empty image.
  if (in.Remaining() == 0) return;

  THeaders headers;
  ReadFileHeader(in, headers);
  ReadInfoHeader(in, headers);
  ReadColourTable(in, headers, bitmap);
  bitmap.Width = static_cast<std::int32_t>(headers.Width);
  bitmap.Height = static_cast<std::int32_t>(headers.Height < 0 ? -headers.Height : headers.Height);
  // Only one-bit images have their pixels read.
  if (headers.BitCount != 1) return;
  bitmap.PixelFormat = TPixelFormat::pf1bit;
  ReadRows(in, headers, bitmap);
}

}  // namespace

void TBitmap::LoadFromFile(const std::string& name) {
  TFileSource source(name);
  LoadBitmap(*this, source);
}

void LoadBitmapFromBytes(TBitmap& bitmap, std::string_view bytes) {
  TMemorySource source(bytes);
  LoadBitmap(bitmap, source);
}
