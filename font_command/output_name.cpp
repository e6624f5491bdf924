#include "font_command/output_name.h"

#include "c_header/array_header.h"

namespace {

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view WithoutExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

std::string DefaultHeaderName(std::string_view font, int size) {
  std::string_view name = BaseName(font);
  if (name.size() > 3 && name.ends_with(".gz")) name.remove_suffix(3);
  return std::string(WithoutExtension(name)) + "_" + std::to_string(size) + ".h";
}

std::string ArrayNameFor(std::string_view header) { return ArrayNameOf(WithoutExtension(BaseName(header)), "font_"); }
