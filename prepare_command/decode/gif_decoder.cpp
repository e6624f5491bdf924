#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "prepare_command/decode/decode_file.h"
#include "prepare_command/decode/decoders.h"

namespace {

struct GifSource {
  std::span<const std::uint8_t> File;
  std::size_t At = 0;
};

int ReadFromFile(GifFileType* gif, GifByteType* to, int count) {
  auto& source = *static_cast<GifSource*>(gif->UserData);
  const std::size_t copied = std::min(static_cast<std::size_t>(count), source.File.size() - source.At);
  std::memcpy(to, source.File.data() + source.At, copied);
  source.At += copied;
  return static_cast<int>(copied);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void Fail(int error) {
  const char* text = GifErrorString(error);
  throw DecodeError(DecodeFailure::Corrupt, std::string("GIF: ") + (text != nullptr ? text : "unreadable"));
}

// The transparent colour index that a graphic control block gives, or -1.
int ReadExtensions(GifFileType* gif, int transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) Fail(gif->Error);
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) transparent = (block[1] & 1) ? block[4] : -1;
  while (block != nullptr) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) Fail(gif->Error);
  }
  return transparent;
}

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

// The first frame on a transparent canvas the size of the logical screen,
// grown to hold a frame that reaches past it.
RgbaPicture ReadFirstFrame(GifFileType* gif, std::size_t maxPixels) {
  int transparent = -1;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) Fail(gif->Error);
    if (record == TERMINATE_RECORD_TYPE) throw DecodeError(DecodeFailure::Corrupt, "GIF: no image in the file");
    if (record == EXTENSION_RECORD_TYPE) transparent = ReadExtensions(gif, transparent);
    if (record != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) Fail(gif->Error);
    const GifImageDesc& frame = gif->Image;
    const auto left = static_cast<std::size_t>(frame.Left);
    const auto top = static_cast<std::size_t>(frame.Top);
    const auto frameWidth = static_cast<std::size_t>(frame.Width);
    const auto frameHeight = static_cast<std::size_t>(frame.Height);
    CheckPixelBudget(frameWidth, frameHeight, maxPixels);
    RgbaPicture picture;
    picture.Width = std::max(static_cast<std::size_t>(gif->SWidth), left + frameWidth);
    picture.Height = std::max(static_cast<std::size_t>(gif->SHeight), top + frameHeight);
    CheckPixelBudget(picture.Width, picture.Height, maxPixels);
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr) throw DecodeError(DecodeFailure::Corrupt, "GIF: no colour table");
    picture.Pixels.assign(picture.Width * picture.Height * 4, 0);
    std::vector<GifPixelType> line(frameWidth);
    for (const std::size_t y : RowOrder(frameHeight, frame.Interlace)) {
      if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) Fail(gif->Error);
      std::uint8_t* to = &picture.Pixels[((top + y) * picture.Width + left) * 4];
      for (std::size_t x = 0; x < frameWidth; ++x, to += 4) {
        const int index = line[x];
        if (index == transparent) continue;
        // An index past the table is drawn black.
        if (index < colours->ColorCount) {
          to[0] = colours->Colors[index].Red;
          to[1] = colours->Colors[index].Green;
          to[2] = colours->Colors[index].Blue;
        }
        to[3] = 255;
      }
    }
    return picture;
  }
}

}  // namespace

RgbaPicture DecodeGif(std::span<const std::uint8_t> file, std::size_t maxPixels) {
  GifSource source{file};
  int error = 0;
  const GifFile gif(DGifOpen(&source, ReadFromFile, &error));
  if (!gif) Fail(error);
  CheckPixelBudget(static_cast<std::size_t>(std::max(gif->SWidth, 1)),
                   static_cast<std::size_t>(std::max(gif->SHeight, 1)), maxPixels);
  return ReadFirstFrame(gif.get(), maxPixels);
}
