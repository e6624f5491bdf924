// A large lossy WebP is decoded band by band, each band from the start of
// the data: every row handed over once, each equal to libwebp's decoding
// of the whole picture at once.
#include <gtest/gtest.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "picture_decoders/decode_file.h"
#include "prepare_command/run.h"
#include "tests/support/large_pictures.h"

namespace {

// Keeps the rows handed over, counting how often each came.
class KeptRows final : public PictureRows {
 public:
  void Start(PictureSize stored, int) override {
    size_ = stored;
    pixels_.assign(stored.Width * stored.Height * 4, 0);
    handed_.assign(stored.Height, 0);
  }
  void Pixels(std::size_t y, std::size_t first, std::size_t step, std::span<const std::uint8_t> rgba) override {
    ASSERT_EQ(first, 0u);
    ASSERT_EQ(step, 1u);
    ASSERT_EQ(rgba.size(), size_.Width * 4);
    std::copy(rgba.begin(), rgba.end(), pixels_.begin() + static_cast<std::ptrdiff_t>(y * size_.Width * 4));
    ++handed_[y];
  }
  const std::vector<std::uint8_t>& Rgba() const { return pixels_; }
  const std::vector<int>& Handed() const { return handed_; }

 private:
  PictureSize size_{};
  std::vector<std::uint8_t> pixels_;
  std::vector<int> handed_;
};

TEST(LossyWebpBands, GiveTheRowsOfTheWholePicture) {
  // 1999 columns make bands of an odd number of rows; 4001 x 3001 a last
  // band of two.
  struct Case {
    int width, height, filterType;
  };
  for (const auto& [width, height, filterType] : {Case{1999, 16000, 1}, Case{4001, 3001, 0}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const std::string file = NoiseLossyWebp(width, height, filterType);
    ASSERT_FALSE(file.empty());
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    int wholeWidth = 0, wholeHeight = 0;
    std::uint8_t* whole = WebPDecodeRGBA(bytes.data(), bytes.size(), &wholeWidth, &wholeHeight);
    ASSERT_NE(whole, nullptr);
    const std::vector<std::uint8_t> expected(whole, whole + static_cast<std::size_t>(width) * height * 4);
    WebPFree(whole);

    KeptRows rows;
    DecodePictureFile(MemoryBytes(bytes), {}, CommandPixelLimit, rows);
    EXPECT_EQ(rows.Handed(), std::vector<int>(static_cast<std::size_t>(height), 1));
    const auto differing = std::mismatch(rows.Rgba().begin(), rows.Rgba().end(), expected.begin()).first;
    EXPECT_EQ((differing - rows.Rgba().begin()) / (width * 4), height) << "the first row that differs";
  }
}

}  // namespace
