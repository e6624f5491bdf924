// Writes a large picture of one colour, for the memory tests and the
// benchmark of talvorin-prepare: in a process of its own, so that the
// encoders' memory is never counted as the tool's.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/large_pictures.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fputs(
        "usage: make_large_picture interlaced-png|progressive-grey-jpeg|progressive-420-jpeg|"
        "progressive-444-jpeg WIDTH HEIGHT FILE\n",
        stderr);
    return 2;
  }
  const std::string kind = argv[1];
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  std::string picture;
  if (kind == "png") picture = LargePng(false, width, height);
  if (kind == "interlaced-png") picture = LargePng(true, width, height);
  if (kind == "grey-jpeg") picture = LargeJpeg(width, height, JpegColours::Grey, false);
  if (kind == "lossy-webp") picture = LargeLossyWebp(width, height);
  if (kind == "progressive-grey-jpeg") picture = LargeJpeg(width, height, JpegColours::Grey, true);
  if (kind == "progressive-420-jpeg") picture = LargeJpeg(width, height, JpegColours::HalfChroma, true);
  if (kind == "progressive-444-jpeg") picture = LargeJpeg(width, height, JpegColours::FullChroma, true);
  if (picture.empty()) return 2;
  std::ofstream out(argv[4], std::ios::binary);
  out << picture;
  return out.flush() ? 0 : 1;
}
