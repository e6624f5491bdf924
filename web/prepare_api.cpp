// talvorin-prepare inside the page: the command's own run, with the
// browser's decoding in place of the command's decoders for all but BMP.
#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "answer.h"
#include "packed_strings.h"
#include "prepare/bmp_reader.h"
#include "prepare/picture_error.h"
#include "prepare_command/option_table.h"
#include "prepare_command/run.h"

namespace {

// A decoded picture sits in the heap as handed over (or a BMP file, with
// its rows as read); the rest is room for the preparation.
constexpr std::uint64_t HeapBytesPerPixel = 8;
constexpr std::uint64_t HeapReserve = 256u << 20;

std::uint64_t PixelLimit() {
  const std::uint64_t heap = emscripten_get_heap_max();
  return std::min<std::uint64_t>(CommandPixelLimit, heap > HeapReserve ? (heap - HeapReserve) / HeapBytesPerPixel : 0);
}

// The browser's picture handed to the preparation row by row. A picture
// comes with its format's name, and with no pixels when the browser could
// not decode it or was not asked to, being too large (width and height then
// come from the file's header, or are 0 when it does not tell).
void HandOverBrowserPicture(const std::string& format, const std::uint8_t* pixels, std::size_t pixelsSize,
                            std::uint64_t width, std::uint64_t height, PictureRows& rows) {
  if (format.empty()) throw PictureError(PictureFailure::NotAPicture, "");
  // A side of 0 may be a header that does not tell; the pixels settle it.
  if (width > 0 && height > 0) CheckPixelBudget(width, height, static_cast<std::size_t>(PixelLimit()));
  if (pixels == nullptr) throw PictureError(PictureFailure::Corrupt, "the browser cannot decode this " + format);
  if (width == 0 || height == 0 || width * height * 4 != pixelsSize) {
    throw PictureError(PictureFailure::Corrupt, "the decoded pixels do not match the picture's size");
  }
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  rows.Start({static_cast<std::size_t>(width), static_cast<std::size_t>(height)}, 1);
  for (std::size_t y = 0; y < height; ++y) rows.Row(y, {pixels + y * rowBytes, rowBytes});
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The options that shape the picture, for the page to offer and bound its
// controls by.
std::string OptionTableJson() {
  std::string json = "[";
  for (const PrepareOption& option : PrepareOptionTable()) {
    if (!option.Shapes) continue;
    std::string words;
    for (const std::string_view word : option.Words) words += (words.empty() ? "" : ",") + Quoted(word);
    json += (json.size() > 1 ? "," : "") + std::string("{\"name\":") + Quoted(option.Name) +
            ",\"value\":" + Quoted(OptionValueName(option.Value)) + ",\"words\":[" + words +
            "],\"min\":" + std::to_string(option.Min) + ",\"max\":" + std::to_string(option.Max) +
            ",\"secondMax\":" + std::to_string(option.SecondMax) + ",\"default\":" + Quoted(option.Default) + "}";
  }
  return json + "]";
}

}  // namespace

extern "C" {

// talvorin-prepare's options that shape the picture, as JSON: each with its
// name, kind of value, words, bounds and default.
EMSCRIPTEN_KEEPALIVE const char* PrepareOptionsJson() {
  static const std::string json = OptionTableJson();
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE int LooksLikeBmpFile(const std::uint8_t* file, std::size_t size) {
  return LooksLikeBmp({file, size});
}

// The most pixels a picture may have in the page: what the command takes,
// as far as the heap can hold it.
EMSCRIPTEN_KEEPALIVE double PagePixelLimit() { return static_cast<double>(PixelLimit()); }

// Runs talvorin-prepare on its arguments. A BMP file is read here, as the
// command reads it; any other picture comes decoded by the browser as
// straight RGBA, top row first, pixelsSize bytes (see HandOverBrowserPicture).
// Answers the status, the messages each ended by a line feed, the output
// file's bytes (a BMP, C header or XBM file, as its name asks) and its name.
EMSCRIPTEN_KEEPALIVE std::uint8_t* Prepare(const char* arguments, int count, const std::uint8_t* file,
                                           std::size_t fileSize, const char* format, const std::uint8_t* pixels,
                                           std::size_t pixelsSize, std::uint32_t width, std::uint32_t height,
                                           int japanese) {
  const std::span<const std::uint8_t> fileBytes{file, fileSize};
  const auto decode = [&](const std::string&, const PrepareOptions&, PictureRows& rows) {
    if (LooksLikeBmp(fileBytes)) return ReadBmp(MemoryBytes(fileBytes), static_cast<std::size_t>(PixelLimit()), rows);
    HandOverBrowserPicture(format, pixels, pixelsSize, width, height, rows);
  };
  const MessageTexts texts{japanese ? MessageLanguage::Japanese : MessageLanguage::English, true};
  const PrepareOutcome outcome = RunPrepare(PackedStrings(arguments, count), decode, texts);
  Answer answer;
  answer.Number(static_cast<std::size_t>(outcome.Status));
  answer.Lines(outcome.Messages);
  answer.Bytes(outcome.File);
  answer.Text(outcome.OutputName);
  return answer.Release();
}
}
