#include "font_command/header_text.h"

#include <cstdio>

namespace {

// avr-gcc refuses a single array larger than this.
constexpr std::size_t AvrArrayLimit = 32767;

std::string Upper(const std::string& name) {
  std::string upper = name;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return upper;
}

}  // namespace

std::string FontHeaderText(const std::string& name, const std::string& about, const std::vector<std::uint8_t>& table) {
  const std::string upper = Upper(name), size = upper + "_SIZE";
  // File names in the comment must not end it.
  std::string comment = about;
  for (std::size_t end = comment.find("*/"); end != std::string::npos; end = comment.find("*/", end)) {
    comment.insert(end + 1, " ");
  }
  for (char& c : comment) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  std::string text = "/* " + name + ": " + comment + ", made by talvorin-font. */\n";
  text += "#ifndef " + upper + "_H\n#define " + upper + "_H\n\n";
  text += "#define " + size + " " + std::to_string(table.size()) + "\n\n";
  text += "#if defined(__AVR__)\n#include <avr/pgmspace.h>\n";
  if (table.size() > AvrArrayLimit) {
    text += "#error \"" + name + ": avr-gcc takes no array over 32767 bytes; make the font with fewer characters\"\n";
  }
  text += "static const unsigned char " + name + "[" + size + "] PROGMEM = {\n";
  text += "#elif defined(__SDCC)\nstatic __code const unsigned char " + name + "[" + size + "] = {\n";
  text += "#else\nstatic const unsigned char " + name + "[" + size + "] = {\n#endif\n";
  for (std::size_t i = 0; i < table.size(); i += 16) {
    text += " ";
    for (std::size_t j = i; j < table.size() && j < i + 16; ++j) {
      char byte[8];
      std::snprintf(byte, sizeof byte, " 0x%02X,", table[j]);
      text += byte;
    }
    text += "\n";
  }
  text += "};\n\n#endif\n";
  return text;
}
