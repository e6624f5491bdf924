// Writes the fixture animation as a header and its frames as given to the
// encoder, for the script tests of the viewer and the emulated panel:
//   make_animation_header NAME.h FRAMES.bin WIDTH HEIGHT COUNT
// FRAMES.bin holds each frame's duration (u16, low byte first), then its
// pages.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/viewer/animation_fixture.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: make_animation_header NAME.h FRAMES.bin WIDTH HEIGHT COUNT\n";
    return 2;
  }
  const std::string header = argv[1];
  const std::size_t width = std::strtoul(argv[3], nullptr, 10), height = std::strtoul(argv[4], nullptr, 10);
  const std::vector<AnimationFrame> frames = FixtureFrames(width, height, std::strtoul(argv[5], nullptr, 10));
  const std::size_t slash = header.find_last_of('/'), dot = header.rfind('.');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::ofstream text(header, std::ios::binary);
  text << AnimationHeader(header.substr(start, dot - start), width, height, frames);
  std::ofstream pages(argv[2], std::ios::binary);
  for (const AnimationFrame& frame : frames) {
    pages.put(static_cast<char>(frame.DurationMs & 0xFF)).put(static_cast<char>(frame.DurationMs >> 8));
    pages.write(reinterpret_cast<const char*>(frame.Pages.data()), static_cast<std::streamsize>(frame.Pages.size()));
  }
  return text && pages ? 0 : 1;
}
