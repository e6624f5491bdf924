#include "prepare_command/image_header.h"

#include "c_header/array_header.h"

namespace {

bool IsIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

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

bool IsArrayName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name) {
    if (!IsIdentifierCharacter(c)) return false;
  }
  return true;
}

std::string ArrayNameFrom(std::string_view outputName) {
  std::string_view stem = FileNamePart(outputName);
  const std::size_t dot = stem.rfind('.');
  if (dot != std::string_view::npos && dot != 0) stem = stem.substr(0, dot);
  std::string name;
  bool named = false;  // by a letter or digit, not only by "_"
  for (char c : stem) {
    name += IsIdentifierCharacter(c) ? c : '_';
    named = named || (IsIdentifierCharacter(c) && c != '_');
  }
  if (!named) return "image";
  return IsArrayName(name) ? name : "image_" + name;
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
