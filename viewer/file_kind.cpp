#include "viewer/file_kind.h"

#include <algorithm>
#include <array>

namespace {

// Picture formats by the bytes they start with; '?' stands for any byte.
// talvorin-prepare is suggested only for the formats it reads.
struct TSignature {
  std::string_view Start;
  const char* Name;
  ViewMessageId Advice;
};
constexpr std::array<TSignature, 6> Pictures = {{
    {"\x89PNG\r\n\x1A\n", "PNG", ViewMessageId::PreparablePicture},
    {"\xFF\xD8\xFF", "JPEG", ViewMessageId::PreparablePicture},
    {"GIF8", "GIF", ViewMessageId::PreparablePicture},
    {"RIFF????WEBP", "WebP", ViewMessageId::PreparablePicture},
    {std::string_view("II*\0", 4), "TIFF", ViewMessageId::OtherPicture},
    {std::string_view("MM\0*", 4), "TIFF", ViewMessageId::OtherPicture},
}};

bool StartsWith(std::string_view bytes, std::string_view start) {
  if (bytes.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (start[i] != '?' && bytes[i] != start[i]) return false;
  }
  return true;
}

// Text holds no control bytes but blanks and line ends; a C file may hold
// any other byte in its comments (UTF-8, Shift_JIS).
bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') || byte == 0x7F;
}

// P1 to P7 and a blank: the Netpbm formats, the viewer's own PBM among them.
bool IsNetpbm(std::string_view bytes) {
  return bytes.size() > 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' &&
         (bytes[2] == ' ' || bytes[2] == '\t' || bytes[2] == '\n' || bytes[2] == '\r');
}

}  // namespace

FileContent ContentOf(std::string_view bytes) {
  for (const TSignature& picture : Pictures) {
    if (StartsWith(bytes, picture.Start)) return {FileKind::Other, ViewText{picture.Advice, {picture.Name}}};
  }
  if (IsNetpbm(bytes)) return {FileKind::Other, ViewText{ViewMessageId::OtherPicture, {"Netpbm"}}};
  if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
    return {FileKind::Other, ViewText{ViewMessageId::Utf16Text, {}}};
  }
  // A BMP's headers always hold zero bytes; a text starting with "BM" none.
  const bool binary = std::any_of(bytes.begin(), bytes.end(), IsControl);
  if (binary && bytes.starts_with("BM")) return {FileKind::Bmp, std::nullopt};
  if (binary) return {FileKind::Other, ViewText{ViewMessageId::BinaryData, {}}};
  return {FileKind::Text, std::nullopt};
}
