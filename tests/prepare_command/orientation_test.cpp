// The JPEG marker walk that finds the EXIF orientation where the system's
// decoder does not expose it.
#include "picture_decoders/orientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// An APP1 segment holding a big-endian EXIF block with one orientation entry.
Bytes ExifSegment(std::uint8_t orientation) {
  return {0xFF, 0xE1, 0,    34,                                                 // the marker and its length
          'E',  'x',  'i',  'f',  0, 0, 'M', 'M', 0, 42, 0, 0,           0, 8,  // first directory at 8
          0,    1,    0x01, 0x12, 0, 3, 0,   0,   0, 1,  0, orientation, 0, 0,  // one entry: a short
          0,    0,    0,    0};                                                 // no next directory
}

Bytes Jpeg(const std::vector<Bytes>& parts) {
  Bytes file = {0xFF, 0xD8};
  for (const Bytes& part : parts) file.insert(file.end(), part.begin(), part.end());
  return file;
}

const Bytes Comment = {0xFF, 0xFE, 0, 4, 'h', 'i'};
const Bytes PictureData = {0xFF, 0xDA, 0, 2, 0x12, 0x34};

TEST(JpegFileOrientation, ReadsTheExifBlocksBeforeThePictureData) {
  Bytes cut = ExifSegment(6);
  cut.resize(cut.size() - 3);
  const struct {
    const char* Case;
    Bytes File;
    int Expected;
  } cases[] = {
      {"no EXIF block", Jpeg({Comment, PictureData}), 1},
      {"an EXIF block after another segment", Jpeg({Comment, ExifSegment(6), PictureData}), 6},
      {"fill bytes before the marker", Jpeg({{0xFF, 0xFF}, ExifSegment(8), PictureData}), 8},
      {"a later block wins", Jpeg({ExifSegment(6), ExifSegment(3), PictureData}), 3},
      {"a block after the picture data is not read", Jpeg({PictureData, ExifSegment(6)}), 1},
      {"a block running past the end", Jpeg({cut}), 1},
      {"an orientation out of range", Jpeg({ExifSegment(9), PictureData}), 1},
      {"only the start of image", Jpeg({}), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(JpegFileOrientation(MemoryBytes(c.File)), c.Expected) << c.Case;
}

}  // namespace
