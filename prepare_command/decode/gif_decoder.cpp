#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "prepare_command/decode/decode_file.h"
#include "prepare_command/decode/decoders.h"

namespace {

int ReadFromFile(GifFileType* gif, GifByteType* to, int count) {
  auto& file = *static_cast<SequentialReader*>(gif->UserData);
  return static_cast<int>(file.Read({to, static_cast<std::size_t>(std::max(count, 0))}));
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
// grown to hold a frame that reaches past it. Without a colour table every
// colour is black, as browsers show it.
void ReadFirstFrame(GifFileType* gif, std::size_t maxPixels, PictureRows& rows) {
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
    const PictureSize canvas{std::max(static_cast<std::size_t>(gif->SWidth), left + frameWidth),
                             std::max(static_cast<std::size_t>(gif->SHeight), top + frameHeight)};
    CheckPixelBudget(canvas.Width, canvas.Height, maxPixels);
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    const int colourCount = colours != nullptr ? colours->ColorCount : 0;
    rows.Start(canvas, 1);
    std::vector<GifPixelType> line(frameWidth);
    std::vector<std::uint8_t> rgba(frameWidth * 4);
    for (const std::size_t y : RowOrder(frameHeight, frame.Interlace)) {
      if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) Fail(gif->Error);
      std::uint8_t* to = rgba.data();
      for (std::size_t x = 0; x < frameWidth; ++x, to += 4) {
        const int index = line[x];
        if (index == transparent) {
          std::fill_n(to, 4, 0);
          continue;
        }
        // An index past the table is drawn black.
        const bool coloured = index < colourCount;
        to[0] = coloured ? colours->Colors[index].Red : 0;
        to[1] = coloured ? colours->Colors[index].Green : 0;
        to[2] = coloured ? colours->Colors[index].Blue : 0;
        to[3] = 255;
      }
      rows.Pixels(top + y, left, 1, rgba);
    }
    return;
  }
}

}  // namespace

void DecodeGif(const ByteSource& file, std::size_t maxPixels, PictureRows& rows) {
  SequentialReader reader(file);
  int error = 0;
  const GifFile gif(DGifOpen(&reader, ReadFromFile, &error));
  reader.RaiseAnyFailure();
  if (!gif) Fail(error);
  CheckPixelBudget(static_cast<std::size_t>(std::max(gif->SWidth, 1)),
                   static_cast<std::size_t>(std::max(gif->SHeight, 1)), maxPixels);
  try {
    ReadFirstFrame(gif.get(), maxPixels, rows);
  } catch (const DecodeError&) {
    reader.RaiseAnyFailure();
    throw;
  }
}
