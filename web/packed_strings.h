#pragma once
#include <string>
#include <vector>

// count strings of UTF-8 that the page packed one after another, each ended
// by a NUL.
inline std::vector<std::string> PackedStrings(const char* packed, int count) {
  std::vector<std::string> strings;
  for (int i = 0; i < count; ++i) {
    strings.emplace_back(packed);
    packed += strings.back().size() + 1;
  }
  return strings;
}
