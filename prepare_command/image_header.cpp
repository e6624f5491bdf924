#include "prepare_command/image_header.h"

#include <algorithm>

#include "c_header/array_header.h"

namespace {

std::string_view FileNamePart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const char* LayoutAbout(ImageLayout layout) {
  switch (layout) {
    case ImageLayout::Adafruit:
      return "rows from the top, leftmost pixel in bit 7 (Adafruit GFX and U8g2 drawBitmap)";
    case ImageLayout::Xbm:
      return "rows from the top, leftmost pixel in bit 0 (U8g2 drawXBMP)";
    case ImageLayout::Mmp:
      break;
  }
  return "talvorin's MMP layout (talvorin_draw)";
}

}  // namespace

std::string ArrayNameFrom(std::string_view outputName) {
  std::string_view stem = FileNamePart(outputName);
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string_view::npos && dot != 0) stem = stem.substr(0, dot);
  // A stem of no letter or digit would make a name of "_" only.
  const bool named = std::any_of(stem.begin(), stem.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  return named ? ArrayNameOf(stem, "image_") : "image";
}

std::string ImageHeaderText(const OneBitPicture& picture, const std::string& name, ImageLayout layout) {
  const std::string about = std::to_string(picture.Width) + " x " + std::to_string(picture.Height) + " pixels, " +
                            LayoutAbout(layout) + ", made by talvorin-prepare";
  return ArrayHeaderText({name,
                          about,
                          {{"WIDTH", std::to_string(picture.Width)}, {"HEIGHT", std::to_string(picture.Height)}},
                          "make the picture smaller"},
                         LayoutBytes(picture, layout));
}

std::string AnimationHeaderText(PictureSize size, std::size_t frames, const std::string& name,
                                const std::vector<std::uint8_t>& table) {
  const std::string width = std::to_string(size.Width), height = std::to_string(size.Height);
  const std::string about = std::to_string(frames) + " frames of " + width + " x " + height +
                            " pixels for talvorin_anim_next, made by talvorin-prepare";
  return ArrayHeaderText({name,
                          about,
                          {{"WIDTH", width}, {"HEIGHT", height}, {"FRAMES", std::to_string(frames)}},
                          "use fewer or smaller frames"},
                         table);
}
