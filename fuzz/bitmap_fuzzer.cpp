// Any bytes as a BMP file, converted as a run would: the loader must agree
// with a plain model of the loading rules, and for an accepted image the
// written text must hold exactly the expected byte stream in well-formed
// C-source lines. The first two bytes choose the settings.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/internal/writer_to_text.h"
#include "convert/monomap.h"
#include "convert/settings.h"
#include "convert/writer.h"
#include "failures/failures.h"
#include "fuzz/check.h"
#include "runtime/bitmap.h"

namespace {

enum class Outcome { Loads, ReadError, InvalidGraphic };

// A little-endian field of the file, by its offset from the file's first
// byte; bytes past the end read as 0, so a field of a file too short to
// hold it has a value that no check below relies on.
struct Field {
  std::size_t At = 0, Size = 0;
  bool Signed = false;
};

std::int64_t Read(std::string_view file, Field field) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < field.Size; ++i) {
    const std::size_t at = field.At + i;
    value |= std::uint64_t{at < file.size() ? static_cast<unsigned char>(file[at]) : 0u} << (8 * i);
  }
  if (field.Signed && field.Size == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return static_cast<std::int64_t>(value);
}

// The two forms of information header, as the format documents them: the
// fields' places in the file, and the size of a colour-table entry. A
// field the form lacks has size 0 and reads as 0.
struct HeaderForm {
  Field Width, Height, Planes, BitCount, Compression, ImageSize, ColoursUsed;
  std::uint64_t EntrySize;
};
constexpr Field PixelOffset{10, 4}, HeaderSize{14, 4};
constexpr HeaderForm Core{{18, 2}, {20, 2}, {22, 2}, {24, 2}, {}, {}, {}, 3};
constexpr HeaderForm Info{{18, 4, true}, {22, 4, true}, {26, 2}, {28, 2}, {30, 4}, {34, 4}, {46, 4}, 4};

// Colour-table entries a bit count implies when the header states none.
std::uint64_t DefaultColours(std::int64_t bitCount) {
  switch (bitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

// What the loading rules say of a file, every value read straight from
// its bytes.
struct Expected {
  std::string_view File;
  Outcome Result = Outcome::Loads;
  std::int64_t Width = 0, Height = 0;
  bool OneBit = false;
  std::uint64_t Colours = 0, Table = 0, Start = 0, RowBytes = 0, ImageSize = 0;
  bool BottomUp = false;
  const HeaderForm* Form = &Info;

  // The colour of pixel (x, y), y counted from the top: the entry of the
  // colour table that the pixel's bit selects; a pixel the file (or the
  // image-size field) lacks has index 0, an index without an entry no
  // colour that can be read.
  TColor Colour(std::int64_t x, std::int64_t y) const {
    const auto row = static_cast<std::uint64_t>(BottomUp ? Height - 1 - y : y);
    const std::uint64_t offset = row * RowBytes + static_cast<std::uint64_t>(x) / 8;
    const bool present = (ImageSize == 0 || offset < ImageSize) && Start + offset < File.size();
    const unsigned index = present ? static_cast<unsigned char>(File[Start + offset]) >> (7 - x % 8) & 1u : 0u;
    if (index >= Colours) return clUnreadable;
    // Blue, green, red in the file.
    const Field entry{static_cast<std::size_t>(Table + index * Form->EntrySize), 3};
    const auto bgr = static_cast<std::uint32_t>(Read(File, entry));
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | bgr >> 16;
  }
};

Expected Model(std::string_view file) {
  Expected image{.File = file};
  // An empty file is an empty image.
  if (file.empty()) return image;
  const std::int64_t headerSize = Read(file, HeaderSize);
  image.Form = headerSize == 12 ? &Core : &Info;
  const HeaderForm& form = *image.Form;
  image.Width = Read(file, form.Width);
  const std::int64_t height = Read(file, form.Height);
  const std::int64_t bitCount = Read(file, form.BitCount);
  image.Colours = static_cast<std::uint64_t>(Read(file, form.ColoursUsed));
  if (image.Colours == 0) image.Colours = DefaultColours(bitCount);
  image.Table = 14 + static_cast<std::uint64_t>(headerSize);
  const std::uint64_t tableEnd = image.Table + image.Colours * form.EntrySize;

  // In turn: the file must reach each length, and then pass that step's
  // checks.
  const struct {
    std::uint64_t Needs;
    bool Invalid;
  } steps[] = {
      {14, file.substr(0, 2) != "BM"},
      {18, headerSize != 12 && headerSize < 40},
      {image.Table, Read(file, form.Planes) != 1 || image.Width < 0 || height == INT32_MIN ||
                        (bitCount == 1 && Read(file, form.Compression) != 0)},
      {tableEnd, false},
  };
  for (const auto& step : steps) {
    if (file.size() < step.Needs) {
      image.Result = Outcome::ReadError;
      return image;
    }
    if (step.Invalid) {
      image.Result = Outcome::InvalidGraphic;
      return image;
    }
  }

  image.Height = height < 0 ? -height : height;
  image.BottomUp = height > 0;
  image.OneBit = bitCount == 1;
  image.RowBytes = (static_cast<std::uint64_t>(image.Width) + 31) / 32 * 4;
  image.ImageSize = static_cast<std::uint64_t>(Read(file, form.ImageSize));
  // The rows start where the file header says when that lies past the
  // colour table and inside the file.
  const auto offset = static_cast<std::uint64_t>(Read(file, PixelOffset));
  image.Start = offset > tableEnd && offset < file.size() ? offset : tableEnd;
  return image;
}

// Value n of the MMP stream: the width and height, low byte first, then
// bands of eight rows, one byte per column, bit i being row 8k + i.
std::uint8_t StreamValue(const Expected& image, std::size_t n, bool reverse) {
  const auto width = static_cast<std::size_t>(image.Width), height = static_cast<std::size_t>(image.Height);
  const std::size_t header[] = {width % 256, width / 256, height % 256, height / 256};
  if (n < 4) return static_cast<std::uint8_t>(header[n]);
  const std::size_t band = (n - 4) / width, x = (n - 4) % width;
  unsigned byte = 0;
  for (std::size_t i = 0; i < 8 && band * 8 + i < height; ++i) {
    const bool black = image.Colour(static_cast<std::int64_t>(x), static_cast<std::int64_t>(band * 8 + i)) == clBlack;
    if (black != reverse) byte |= 1u << i;
  }
  return static_cast<std::uint8_t>(byte);
}

// "0xHH" in upper case, or decimal without leading zeros.
int ValueOf(std::string_view text, bool decimal) {
  if (!decimal) {
    FUZZ_CHECK(text.size() == 4 && text.substr(0, 2) == "0x");
    int value = 0;
    for (const char c : text.substr(2)) {
      FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
      value = value * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return value;
  }
  FUZZ_CHECK(!text.empty() && text.size() <= 3 && (text == "0" || text[0] != '0'));
  int value = 0;
  for (const char c : text) {
    FUZZ_CHECK(c >= '0' && c <= '9');
    value = value * 10 + c - '0';
  }
  FUZZ_CHECK(value <= 255);
  return value;
}

// Every line ends in CR LF and every line but the last in a comma; the
// first line holds four values in mono-map mode, the others BytesPerLine
// (no limit when it is 0), the last one possibly fewer.
void CheckText(std::string_view text, const std::vector<std::uint8_t>& stream) {
  FUZZ_CHECK(text.ends_with("\r\n"));
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    std::string_view line = lines[i];
    FUZZ_CHECK(line.ends_with(',') != last);
    if (!last) line.remove_suffix(1);
    std::size_t count = 0;
    for (std::size_t at = 0; at <= line.size(); ++count) {
      const std::size_t comma = std::min(line.find(',', at), line.size());
      FUZZ_CHECK(next < stream.size());
      FUZZ_CHECK(ValueOf(line.substr(at, comma - at), Settings.DecimalMode) == stream[next++]);
      at = comma + 1;
    }
    const bool header = i == 0 && Settings.MonoMapMode;
    const std::size_t limit = header ? 4 : Settings.BytesPerLine > 0 ? Settings.BytesPerLine : SIZE_MAX;
    FUZZ_CHECK(last ? count <= limit : count == limit);
  }
  FUZZ_CHECK(next == stream.size());
  FUZZ_CHECK(LineNumber == static_cast<std::int32_t>(lines.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  SetDefaultSettings();
  Settings.ReverseMode = (data[0] & 1) != 0;
  Settings.DecimalMode = (data[0] & 2) != 0;
  Settings.MonoMapMode = (data[0] & 4) == 0;
  Settings.BytesPerLine = data[1] % 62 == 0 ? 0 : data[1] % 62 + 3;
  const std::string_view file(reinterpret_cast<const char*>(data) + 2, size - 2);

  const Expected model = Model(file);
  TBitmap bitmap;
  Outcome outcome = Outcome::Loads;
  try {
    LoadBitmapFromBytes(bitmap, file);
  } catch (const EReadError&) {
    outcome = Outcome::ReadError;
  } catch (const EInvalidGraphic&) {
    outcome = Outcome::InvalidGraphic;
  }
  FUZZ_CHECK(outcome == model.Result);
  if (outcome != Outcome::Loads) return 0;
  FUZZ_CHECK(bitmap.Width == model.Width && bitmap.Height == model.Height);
  FUZZ_CHECK((bitmap.PixelFormat == TPixelFormat::pf1bit) == model.OneBit);
  // The checks of the run.
  if (!model.OneBit || model.Width > 320 || model.Height > 240) return 0;

  if (Settings.BytesPerLine == 0) Settings.BytesPerLine = bitmap.Width;
  std::string text;
  ResetWriter(text);
  WriteMonoMap(bitmap);
  FinishOutput();

  std::vector<std::uint8_t> stream(4 + static_cast<std::size_t>(model.Width * ((model.Height + 7) / 8)));
  for (std::size_t n = 0; n < stream.size(); ++n) stream[n] = StreamValue(model, n, Settings.ReverseMode);
  FUZZ_CHECK(TotalByteCount == static_cast<std::int32_t>(stream.size()));
  CheckText(text, stream);
  FUZZ_CHECK(MonoMapBytes(bitmap, Settings.ReverseMode) == stream);
  return 0;
}
