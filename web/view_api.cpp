// What the page reads through talvorin-view's code: the image of the
// tool's output, and the tool's limits, so that the page restates neither.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>

#include "answer.h"
#include "convert/mmp_layout.h"
#include "viewer/byte_values.h"
#include "viewer/mono_image.h"
#include "viewer/view_error.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE std::size_t MaxWidth() { return MmpMaxWidth; }
EMSCRIPTEN_KEEPALIVE std::size_t MaxHeight() { return MmpMaxHeight; }

// The image of talvorin's output text, read as talvorin-view reads it.
// Answers 1, the width, the height and one byte a pixel (1 set), rows from
// the top; or 0 and the reason.
EMSCRIPTEN_KEEPALIVE std::uint8_t* DecodeMmp(const char* text, std::size_t size) {
  Answer answer;
  try {
    const MonoImage image = ImageFromValues(ReadByteValues({text, size}), std::nullopt);
    std::vector<std::uint8_t> set;
    set.reserve(image.Width * image.Height);
    for (std::size_t y = 0; y < image.Height; ++y) {
      for (std::size_t x = 0; x < image.Width; ++x) set.push_back(PixelIsSet(image, x, y) ? 1 : 0);
    }
    answer.Number(1);
    answer.Number(image.Width);
    answer.Number(image.Height);
    answer.Bytes(set);
  } catch (const ViewError& error) {
    answer.Number(0);
    answer.Text(error.what());
  }
  return answer.Release();
}
}
