#include "c_header/array_header.h"

#include <cstdio>
#include <string_view>

namespace {

// avr-gcc refuses a single array larger than this.
constexpr std::size_t AvrArrayLimit = 32767;

// The text made safe inside a comment: nothing ends it or the line.
std::string CommentText(std::string_view text) {
  std::string safe;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    safe += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') safe += ' ';
  }
  return safe;
}

bool IsIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool IsArrayName(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name) {
    if (!IsIdentifierCharacter(c)) return false;
  }
  return true;
}

std::string ArrayNameOf(std::string_view stem, std::string_view prefix) {
  std::string name;
  for (char c : stem) name += IsIdentifierCharacter(c) ? c : '_';
  return IsArrayName(name) ? name : std::string(prefix) + name;
}

std::string UpperName(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return upper;
}

std::string ArrayHeaderText(const ArrayHeader& header, const std::vector<std::uint8_t>& bytes) {
  const std::string& name = header.Name;
  const std::string upper = UpperName(name), size = upper + "_SIZE";
  std::string text = "/* " + name + ": " + CommentText(header.About) + ". */\n";
  text += "#ifndef " + upper + "_H\n#define " + upper + "_H\n\n";
  text += "#define " + size + " " + std::to_string(bytes.size()) + "\n";
  for (const auto& [macro, value] : header.Defines) text += "#define " + upper + "_" + macro + " " + value + "\n";
  text += "\n#if defined(__AVR__)\n#include <avr/pgmspace.h>\n";
  if (bytes.size() > AvrArrayLimit) {
    text += "#error \"" + name + ": avr-gcc takes no array over 32767 bytes; " + header.AvrAdvice + "\"\n";
  }
  text += "static const unsigned char " + name + "[" + size + "] PROGMEM = {\n";
  text += "#elif defined(__SDCC)\nstatic __code const unsigned char " + name + "[" + size + "] = {\n";
  text += "#else\nstatic const unsigned char " + name + "[" + size + "] = {\n#endif\n";
  for (std::size_t i = 0; i < bytes.size(); i += 16) {
    text += " ";
    for (std::size_t j = i; j < bytes.size() && j < i + 16; ++j) {
      char byte[8];
      std::snprintf(byte, sizeof byte, " 0x%02X,", bytes[j]);
      text += byte;
    }
    text += "\n";
  }
  text += "};\n\n#endif\n";
  return text;
}
