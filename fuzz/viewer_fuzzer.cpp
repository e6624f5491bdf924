// Any file given to talvorin-view: it is shown or refused with a ViewError,
// never anything else, a font header's table too. Each #include finds a
// file holding the input again, so that nesting and circles are reached
// too. A shown image keeps to its frame in every layout, and its PBM has
// the size of the image. An animation header's table is checked, then
// played once through and back to its first frame by the firmware's
// player, which trusts it, and written as an animated PNG.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/check.h"
#include "viewer/animation_header.h"
#include "viewer/apng.h"
#include "viewer/bmp_image.h"
#include "viewer/byte_values.h"
#include "viewer/c_source.h"
#include "viewer/file_kind.h"
#include "viewer/font_header.h"
#include "viewer/layout.h"
#include "viewer/mono_image.h"
#include "viewer/render.h"
#include "viewer/view_error.h"

namespace {

// The characters of a line: UTF-8 sequences.
std::size_t Characters(std::string_view line) {
  std::size_t count = 0;
  for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

void CheckFramed(const std::string& text) {
  FUZZ_CHECK(text.ends_with('\n'));
  const std::size_t sizeLine = text.find('\n');
  std::size_t width = 0;
  for (std::size_t at = sizeLine + 1; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    const std::size_t characters = Characters(std::string_view(text).substr(at, end - at));
    FUZZ_CHECK(characters >= 2);
    FUZZ_CHECK(width == 0 || characters == width);
    width = characters;
    at = end + 1;
  }
}

// The last frame played; the table lies on the heap in exactly its size, so
// that a read past it stops the run.
MonoImage PlayedImage(const std::vector<std::uint8_t>& values) {
  const AnimationTable table = CheckedAnimationTable(std::vector<std::uint8_t>(values.begin(), values.end()));
  MonoImage last;
  PlayAnimation(table, table.Frames + 1, [&](const PlayedFrame& frame) {
    FUZZ_CHECK(frame.Left + frame.Columns <= table.Width && frame.Top + frame.Rows <= table.Height);
    last = frame.Image;
  });
  FUZZ_CHECK(ApngBytes(table).starts_with("\x89PNG\r\n\x1A\n"));
  return last;
}

MonoImage ImageOf(std::string_view bytes) {
  // A font header: its table is checked, then drawn by the firmware's code,
  // which trusts it. The table is copied to lie on the heap in exactly its
  // size, and one line of text is drawn into an image just one line tall,
  // so that a read past the table or a write below the line stops the run.
  if (IsFontHeader(bytes)) {
    FontTable font = ReadFontTable(bytes);
    font.Bytes = std::vector<std::uint8_t>(font.Bytes.begin(), font.Bytes.end());
    const MonoImage line = FontTextImage(font, "A\xE3\x81\x82\xFF");
    FUZZ_CHECK(line.Height == static_cast<std::size_t>(font.LineHeight) || font.LineHeight == 0);
    const MonoImage text = FontTextImage(font, "A\xE3\x81\x82\n\xFF");
    FUZZ_CHECK(text.Height == 2 * static_cast<std::size_t>(font.LineHeight) || font.LineHeight == 0);
    return FontGridImage(font, 80);
  }
  const FileContent content = ContentOf(bytes);
  switch (content.Kind) {
    case FileKind::Bmp:
      return ImageFromBmp(bytes, bytes.size() % 2 == 1);
    case FileKind::Text: {
      const IncludeFiles includes{
          {"inc"}, [](const std::string&) { return true; }, [bytes](const std::string&) { return std::string(bytes); }};
      const std::vector<std::uint8_t> values = ReadByteValues(ValuesPieces("input.c", bytes, includes));
      return IsAnimationHeader(bytes) ? PlayedImage(values) : ImageFromValues(values, std::nullopt);
    }
    case FileKind::Other:
      break;
  }
  throw ViewError({*content.Found});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MonoImage image;
  try {
    image = ImageOf(bytes);
  } catch (const ViewError&) {
    return 0;
  }
  FUZZ_CHECK(image.Bands.size() == image.Width * ((image.Height + 7) / 8));
  for (const std::size_t columns : {1, 80}) {
    for (const bool utf8 : {false, true}) {
      for (const bool fullSize : {false, true}) {
        CheckFramed(TerminalText(image, FitLayout(image.Width, columns, utf8, fullSize), columns));
      }
    }
  }
  const std::string header = "P4\n" + std::to_string(image.Width) + " " + std::to_string(image.Height) + "\n";
  const std::string pbm = PbmBytes(image);
  FUZZ_CHECK(pbm.starts_with(header));
  FUZZ_CHECK(pbm.size() == header.size() + (image.Width + 7) / 8 * image.Height);
  return 0;
}
