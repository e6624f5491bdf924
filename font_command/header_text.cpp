#include "font_command/header_text.h"

#include "c_header/array_header.h"

std::string FontHeaderText(const std::string& name, const std::string& about, const std::vector<std::uint8_t>& table) {
  return ArrayHeaderText({name, about + ", made by talvorin-font", {}, "make the font with fewer characters"}, table);
}
