// Any bytes drawn as a string with misaki's 8-pixel font of 1,278
// characters, which talvorin_font_check accepts: the string, the table and the frame sit on the heap in
// exactly their sizes, so any read past the string's NUL or outside the
// table stops the sanitizer build. Three bytes choose the mode and the
// position; the rest up to the first NUL is the string. The pen ends where
// the widths say, copy draws the same twice, and invert twice undoes itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "fuzz/check.h"
#include "misaki_8.h"
#include "talvorin_draw.h"

namespace {

constexpr unsigned Width = 128, Height = 64, FrameSize = Width * Height / 8;

std::unique_ptr<unsigned char[]> Frame(unsigned char fill) {
  auto frame = std::make_unique<unsigned char[]>(FrameSize);
  std::memset(frame.get(), fill, FrameSize);
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The table passes the check that a program drawing tables it did not make runs first.
  static const bool sound = talvorin_font_check(misaki_8, sizeof misaki_8) == TALVORIN_FONT_SOUND;
  FUZZ_CHECK(sound);
  if (size < 3) return 0;
  const auto mode = static_cast<talvorin_mode>(data[0] & 3);
  const int x = static_cast<signed char>(data[1]) * (data[0] & 4 ? 300 : 1);
  const int y = static_cast<signed char>(data[2]);
  const auto* text_start = data + 3;
  const std::size_t length = std::find(text_start, data + size, 0) - text_start;
  auto text = std::make_unique<char[]>(length + 1);
  std::memcpy(text.get(), text_start, length);
  text[length] = 0;
  auto table = std::make_unique<unsigned char[]>(sizeof misaki_8);
  std::memcpy(table.get(), misaki_8, sizeof misaki_8);

  auto frame = Frame(data[0]);
  const int pen = talvorin_text(frame.get(), Width, Height, table.get(), x, y, text.get(), mode);
  const unsigned width = talvorin_text_width(table.get(), text.get());
  const char* last_line = std::strrchr(text.get(), '\n');
  const unsigned last_width = talvorin_text_width(table.get(), last_line ? last_line + 1 : text.get());
  FUZZ_CHECK(pen == x + static_cast<int>(last_width));
  FUZZ_CHECK(last_width <= width);

  auto again = Frame(data[0]);
  std::memcpy(again.get(), frame.get(), FrameSize);
  talvorin_text(again.get(), Width, Height, table.get(), x, y, text.get(), mode);
  if (mode == TALVORIN_INVERT) {
    FUZZ_CHECK(std::memcmp(again.get(), Frame(data[0]).get(), FrameSize) == 0);
  } else {
    FUZZ_CHECK(std::memcmp(again.get(), frame.get(), FrameSize) == 0);
  }
  return 0;
}
